# Reference values embedded in tests/Korvan/stats/EdfStatisticsTest.cpp and
# DistributionFittingTest.cpp. Run with: Rscript reference.R
options(digits = 15)
x <- c(0.61, -1.23, 0.35, 2.10, -0.47, 0.88, -0.05, 1.42, -1.90, 0.20)

# EDF statistics of x against N(0.1, 1.2) from their defining formulas.
edf <- function(z) {
  n <- length(z); z <- sort(z); j <- seq_len(n)
  dp <- max(j / n - z); dm <- max(z - (j - 1) / n)
  w2 <- 1 / (12 * n) + sum((z - (2 * j - 1) / (2 * n))^2)
  u2 <- w2 - n * (mean(z) - 0.5)^2
  a2 <- -n - mean((2 * j - 1) * log(z) + (2 * n + 1 - 2 * j) * log(1 - z))
  c(Dplus = dp, Dminus = dm, D = max(dp, dm), V = dp + dm, W2 = w2, U2 = u2, A2 = a2)
}
print(edf(pnorm(x, 0.1, 1.2)))
print(ks.test(x, "pnorm", 0.1, 1.2)$statistic)

# Maximum-likelihood fits by optim on positive data.
y <- c(0.82, 1.95, 0.41, 3.10, 1.27, 0.66, 2.48, 1.03, 0.29, 1.71, 4.05, 0.93)
nll <- function(f) function(p) -sum(f(p))
g <- optim(c(1, 1), nll(function(p) dgamma(y, shape = p[2], scale = p[1], log = TRUE)),
           method = "BFGS", control = list(reltol = 1e-14))
# BFGS stops short for the gamma; the profile equation in the shape is exact.
r <- uniroot(function(r) mean(log(y)) - log(mean(y) / r) - digamma(r), c(0.5, 10), tol = 1e-15)$root
cat("gamma scale, shape:", mean(y) / r, r, "\n")
w <- optim(c(1, 1), nll(function(p) dweibull(y, shape = p[2], scale = p[1], log = TRUE)),
           method = "BFGS", control = list(reltol = 1e-14))
cat("weibull scale, shape:", w$par, "\n")
l <- optim(c(1, 1), nll(function(p) dlogis(y, p[1], p[2], log = TRUE)),
           method = "BFGS", control = list(reltol = 1e-14))
cat("logistic location, scale:", l$par, "\n")
gumbelMax <- function(p) { z <- (y - p[1]) / p[2]; -log(p[2]) - z - exp(-z) }
e <- optim(c(1, 1), nll(gumbelMax), method = "BFGS", control = list(reltol = 1e-14))
cat("extreme max location, scale:", e$par, "\n")
ch <- optimize(function(nu) -sum(dchisq(y, nu, log = TRUE)), c(0.1, 20), tol = 1e-12)
cat("chi-square nu:", ch$minimum, "\n")
