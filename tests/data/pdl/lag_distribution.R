# Reference values of the lag-distribution tests (tests/Korvan/estimation/
# PdlLagDistributionTest.cpp): least squares on the constructed regressors
# of polynomial distributed lags, then the lag weights, their sum and the
# standard errors of both as linear combinations of the coefficients.
# Data: the deterministic quarterly series of the equation tests, 1990Q1-
# 2019Q4 (120 observations).
# Run: Rscript lag_distribution.R
t <- 0:119
# u and v have lags that are not linear combinations of a few waves, as
# the lags of sin(t) would be.
u <- sin(t) + 0.5 * sin(t * t / 7)
v <- cos(t * t / 5) + t / 100
lagged <- function(x, l) c(rep(NA, l), x[seq_len(length(x) - l)])
z <- 0.5 + 0.8 * u + 0.6 * lagged(u, 1) + 0.4 * lagged(u, 2) + 0.2 * lagged(u, 3) +
     0.3 * v + 0.1 * sin(5 * t)

# The basis of a term PDL(x, L, P, C): row l + 1 holds B_k(m(l)) for the
# free powers k (columns).
pdl_basis <- function(L, P, C) {
  near <- C %in% c(1, 3); far <- C %in% c(2, 3)
  c0 <- if (near) 0 else L %/% 2
  s <- if (near) 1 else 0
  e <- if (far) P - 1 else P
  G <- s + L - c0 + 1
  m <- if (near) (0:L) + 1 else (0:L) - c0
  sapply(s:e, function(k) if (far) m^k - G^k * m^P / G^P else m^k)
}
pdl_regressors <- function(x, B) {
  L <- nrow(B) - 1
  sapply(seq_len(ncol(B)), function(j) Reduce(`+`, lapply(0:L, function(l) B[l + 1, j] * lagged(x, l))))
}
report <- function(name, fit, terms) {
  b <- coef(fit); V <- vcov(fit)
  options(digits = 17)
  at <- 2  # after the constant
  for (term in terms) {
    B <- term$B
    idx <- at:(at + ncol(B) - 1)
    w <- B %*% b[idx]
    Vw <- B %*% V[idx, idx] %*% t(B)
    one <- rep(1, nrow(B))
    cat(name, term$name, "weights", w, "\n")
    cat(name, term$name, "se", sqrt(diag(Vw)), "\n")
    cat(name, term$name, "sum", sum(w), "sumse", sqrt(drop(t(one) %*% Vw %*% one)), "\n")
    at <- at + ncol(B)
  }
  cat(name, "coef", b, "\n")
}

# e1: z c pdl(u, 4, 2)
B1 <- pdl_basis(4, 2, 0)
Z1 <- pdl_regressors(u, B1)
report("e1", lm(z ~ Z1), list(list(name = "u", B = B1)))

# e2: z c pdl(u, 4, 2, 1) pdl(v, 3, 2, 2)
B2a <- pdl_basis(4, 2, 1)
B2b <- pdl_basis(3, 2, 2)
Z2a <- pdl_regressors(u, B2a)
Z2b <- pdl_regressors(v, B2b)
report("e2", lm(z ~ Z2a + Z2b), list(list(name = "u", B = B2a), list(name = "v", B = B2b)))
