# Reference quantiles for OrderStatisticsTest.cpp, from R's quantile()
# types 4 to 9, which are the plotting positions of methods 1, 0, 2, 5, 4
# and 3. Only probabilities whose rank lies inside 1 .. n are written (R
# clamps outside, the workbench gives NA there). Run: Rscript quantiles.R
samples <- list(
  a = c(3.5, -1, 7, 2, 2, 10.25, 0, 4),
  b = c(5, 1, 4, 2, 3),
  c = c(1e6, -2.5e5, 3.75, 42, 42, 42, 17, -8, 0.125, 99, 3)
)
types <- c(4, 5, 6, 7, 8, 9)
method <- c("4" = 1, "5" = 0, "6" = 2, "7" = 5, "8" = 4, "9" = 3)
plot <- list("4" = c(0, 0), "5" = c(0.5, 0), "6" = c(0, 1), "7" = c(1, -1),
             "8" = c(1/3, 1/3), "9" = c(0.375, 0.25))
probs <- c(0, 0.1, 0.25, 0.37, 0.5, 0.8, 0.9, 1)
for (s in names(samples)) {
  x <- samples[[s]]
  n <- length(x)
  for (t in types) {
    ab <- plot[[as.character(t)]]
    for (p in probs) {
      rank <- (n + ab[2]) * p + ab[1]
      if (rank < 1 || rank > n) next
      v <- quantile(x, p, type = t, names = FALSE)
      cat(sprintf("    {'%s', %d, %.17g, %.17g},\n", s, method[[as.character(t)]], p, v))
    }
  }
}
