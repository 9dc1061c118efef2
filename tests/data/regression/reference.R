# Reference values for the regression statistics tests, in base R (lm is
# not used: every statistic is written out). Run from this folder:
#   Rscript reference.R
# Reads ../covariance/data.txt (y x1 x2 firm year w, 40 observations) and
# writes reference.txt: one line per value, name and 17 significant digits.

d <- read.table("../covariance/data.txt", header = TRUE)
out <- file("reference.txt", "w")
put <- function(name, v) cat(name, formatC(v, digits = 17, format = "g"), "\n", file = out)

stats <- function(prefix, X, y, w = rep(1, length(y)), constant = TRUE) {
  n <- length(y); k <- ncol(X)
  b <- solve(t(X) %*% (w * X), t(X) %*% (w * y))
  e <- as.vector(y - X %*% b)
  ssr <- sum(w * e^2)
  ybar <- sum(w * y) / sum(w)
  tss <- sum(w * (y - ybar)^2)
  r2 <- 1 - ssr / tss
  adj <- 1 - (ssr / tss) * (n - 1) / (n - k)
  logl <- -(n / 2) * (log(ssr / n) + 1 + log(2 * pi))
  z <- sqrt(w) * y
  es <- sqrt(w) * e
  for (j in seq_len(k)) put(paste0(prefix, "_b", j), b[j])
  put(paste0(prefix, "_r2"), r2)
  put(paste0(prefix, "_adjr2"), adj)
  put(paste0(prefix, "_se"), sqrt(ssr / (n - k)))
  put(paste0(prefix, "_ssr"), ssr)
  put(paste0(prefix, "_logl"), logl)
  put(paste0(prefix, "_aic"), (2 * k - 2 * logl) / n)
  put(paste0(prefix, "_sc"), (k * log(n) - 2 * logl) / n)
  put(paste0(prefix, "_hq"), (2 * k * log(log(n)) - 2 * logl) / n)
  put(paste0(prefix, "_mean"), mean(z))
  put(paste0(prefix, "_sd"), sd(z))
  put(paste0(prefix, "_dw"), sum(diff(es)^2) / ssr)
  put(paste0(prefix, "_wmean"), ybar)
  if (constant) {
    f <- ((tss - ssr) / (k - 1)) / (ssr / (n - k))
    put(paste0(prefix, "_f"), f)
    put(paste0(prefix, "_probf"), pf(f, k - 1, n - k, lower.tail = FALSE))
  }
  # The unweighted statistics of the same coefficients.
  ssru <- sum(e^2)
  put(paste0(prefix, "_u_r2"), 1 - ssru / sum((y - mean(y))^2))
  put(paste0(prefix, "_u_ssr"), ssru)
  put(paste0(prefix, "_u_se"), sqrt(ssru / (n - k)))
  put(paste0(prefix, "_u_dw"), sum(diff(e)^2) / ssru)
}

X <- cbind(1, d$x1, d$x2)
stats("ols", X, d$y)
stats("noconst", cbind(d$x1, d$x2), d$y, constant = FALSE)
stats("weighted", X, d$y, d$w)

# A sample with a gap: observations 1-15 and 21-40. Durbin-Watson adds the
# squared differences of adjacent pairs only and scales by n / (pairs + 1).
keep <- c(1:15, 21:40)
Xg <- X[keep, ]; yg <- d$y[keep]
bg <- solve(t(Xg) %*% Xg, t(Xg) %*% yg)
eg <- rep(NA, 40); eg[keep] <- as.vector(yg - Xg %*% bg)
pairs <- sum(!is.na(eg[-1]) & !is.na(eg[-40]))
sumsq <- sum((eg[-1] - eg[-40])^2, na.rm = TRUE)
ssrg <- sum(eg^2, na.rm = TRUE)
put("gap_dw", sumsq * length(keep) / ((pairs + 1) * ssrg))
put("gap_ssr", ssrg)

# Frequency weights (the firm number, 1 to 8): the regression of the data
# with each row repeated f times.
f <- d$firm
bf <- solve(t(X) %*% (f * X), t(X) %*% (f * d$y))
ef <- as.vector(d$y - X %*% bf)
nf <- sum(f)
ssrf <- sum(f * ef^2)
ybarf <- sum(f * d$y) / nf
for (j in 1:3) put(paste0("freq_b", j), bf[j])
put("freq_n", nf)
put("freq_ssr", ssrf)
put("freq_se", sqrt(ssrf / (nf - 3)))
put("freq_r2", 1 - ssrf / sum(f * (d$y - ybarf)^2))
put("freq_mean", ybarf)
put("freq_logl", -(nf / 2) * (log(ssrf / nf) + 1 + log(2 * pi)))

# The least squares of y on the constant and x1 alone (the fit that
# remains when a collinear regressor is dropped).
b2 <- solve(t(X[, 1:2]) %*% X[, 1:2], t(X[, 1:2]) %*% d$y)
put("short_b1", b2[1])
put("short_b2", b2[2])

# A lagged regressor: y on the constant and x1 one observation back, over
# observations 2 to 40.
Xl <- cbind(1, d$x1[1:39])
bl <- solve(t(Xl) %*% Xl, t(Xl) %*% d$y[2:40])
put("lag_b1", bl[1])
put("lag_b2", bl[2])
put("lag_ssr", sum((d$y[2:40] - Xl %*% bl)^2))
close(out)
