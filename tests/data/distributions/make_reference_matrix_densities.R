# Reference log densities of the multivariate normal, Wishart and inverse
# Wishart distributions, from their closed forms with R's determinant and
# solve (no add-on package). The values are embedded in
# tests/Korvan/base/MultivariateNormalTest.cpp and WishartDistributionTest.cpp.
# Run: Rscript make_reference_matrix_densities.R

options(digits = 17)

logdet <- function(m) as.numeric(determinant(m, logarithm = TRUE)$modulus)
lmvgamma <- function(k, a) k * (k - 1) / 4 * log(pi) + sum(lgamma(a - (0:(k - 1)) / 2))

mvn_log <- function(x, sigma) {
  k <- length(x)
  -0.5 * (k * log(2 * pi) + drop(t(x) %*% solve(sigma, x)) + logdet(sigma))
}
wishart_log <- function(x, s, df) {
  k <- nrow(x)
  (df - k - 1) / 2 * logdet(x) - sum(diag(solve(s, x))) / 2 -
    df * k / 2 * log(2) - df / 2 * logdet(s) - lmvgamma(k, df / 2)
}
inv_wishart_log <- function(x, psi, df) {
  k <- nrow(x)
  df / 2 * logdet(psi) - (df + k + 1) / 2 * logdet(x) - sum(diag(psi %*% solve(x))) / 2 -
    df * k / 2 * log(2) - lmvgamma(k, df / 2)
}

sigma3 <- matrix(c(4, 1.2, -0.6, 1.2, 2.5, 0.4, -0.6, 0.4, 1.5), 3)
x3 <- c(0.7, -1.3, 2.1)
cat("mvn k=3:", format(mvn_log(x3, sigma3), digits = 17), "\n")
cat("mvn k=1 sigma=2 x=1.5:", format(mvn_log(1.5, matrix(2)), digits = 17), "\n")
sigma4 <- matrix(c(1e-3, 2e-4, 0, 0, 2e-4, 5e-3, 1e-4, 0, 0, 1e-4, 2e-2, 3e-3, 0, 0, 3e-3, 9), 4)
x4 <- c(0.01, -0.05, 0.2, 4)
cat("mvn k=4 badly scaled:", format(mvn_log(x4, sigma4), digits = 17), "\n")

s2 <- matrix(c(2, 0.5, 0.5, 1), 2)
x2 <- matrix(c(3, -0.4, -0.4, 1.7), 2)
cat("wishart k=2 df=4.5:", format(wishart_log(x2, s2, 4.5), digits = 17), "\n")
cat("inv wishart k=2 df=4.5:", format(inv_wishart_log(x2, s2, 4.5), digits = 17), "\n")
cat("wishart k=3 df=7:", format(wishart_log(sigma3 * 2, diag(c(1, 2, 3)) + 0.3, 7), digits = 17), "\n")
cat("inv wishart k=3 df=2.5:", format(inv_wishart_log(sigma3, diag(c(1, 2, 3)) + 0.3, 2.5), digits = 17), "\n")
# k = 1: the Wishart density is the gamma density with shape df/2 and
# scale 2s.
cat("wishart k=1 x=1.3 s=0.8 df=5 (dgamma):", format(dgamma(1.3, shape = 2.5, scale = 1.6), digits = 17), "\n")
