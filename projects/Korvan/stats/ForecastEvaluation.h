#pragma once

// Forecast-evaluation statistics of a forecast f against actual values y
// over n paired observations (both available):
//   0 root mean squared error   sqrt(sum (f - y)^2 / n)
//   1 mean absolute error       sum |f - y| / n
//   2 mean absolute percentage error   100 sum |(f - y) / y| / n
//   3 Theil inequality coefficient     RMSE / (sqrt(sum f^2 / n) + sqrt(sum y^2 / n))
// NA for n = 0 or an unknown statistic.

enum ForecastStatistic : int {
    kForecastRmse = 0,
    kForecastMae = 1,
    kForecastMape = 2,
    kForecastTheil = 3,
};

double ForecastEvaluation(int statistic, int n, const double* actual, const double* forecast);
