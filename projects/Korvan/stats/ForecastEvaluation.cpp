#include "ForecastEvaluation.h"

#include <cmath>

#include "krvcommon.h"

double ForecastEvaluation(int statistic, int n, const double* actual, const double* forecast)
{
    if (n <= 0 || statistic < kForecastRmse || statistic > kForecastTheil)
        return kNaValue;
    double squares = 0;
    double absolute = 0;
    double percent = 0;
    double actualSquares = 0;
    double forecastSquares = 0;
    for (int i = 0; i < n; ++i) {
        const double e = forecast[i] - actual[i];
        squares += e * e;
        absolute += std::fabs(e);
        percent += std::fabs(e / actual[i]);
        actualSquares += actual[i] * actual[i];
        forecastSquares += forecast[i] * forecast[i];
    }
    const double rmse = std::sqrt(squares / n);
    switch (statistic) {
    case kForecastRmse:
        return rmse;
    case kForecastMae:
        return absolute / n;
    case kForecastMape:
        return 100 * percent / n;
    default:
        return rmse / (std::sqrt(forecastSquares / n) + std::sqrt(actualSquares / n));
    }
}
