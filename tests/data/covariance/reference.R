# Reference values for the coefficient covariance tests, in base R only
# (no sandwich package): every estimator is written out as matrix algebra.
# Run from this folder: Rscript reference.R
# Writes data.txt (the regression data) and reference.txt (one line per
# result: name, rows, columns, values by columns, 17 significant digits).

set.seed(20261218)
n <- 40
firm <- rep(1:8, each = 5)
year <- rep(1:5, times = 8)
x1 <- round(rnorm(n), 6)
x2 <- round(0.5 * x1 + rnorm(n), 6)
ar <- numeric(n)
for (t in 2:n) ar[t] <- 0.5 * ar[t - 1] + rnorm(1)
u <- round(ar * (1 + abs(x1)) + 0.3 * rnorm(8)[firm], 6)
y <- 1 + 2 * x1 - 0.5 * x2 + u
w <- round(runif(n, 0.5, 2), 6)

fmt <- function(v) formatC(v, digits = 17, format = "g")
write.table(data.frame(y = fmt(y), x1 = fmt(x1), x2 = fmt(x2), firm = firm, year = year, w = fmt(w)),
            "data.txt", quote = FALSE, row.names = FALSE)

out <- file("reference.txt", "w")
put <- function(name, m) {
  m <- as.matrix(m)
  cat(name, nrow(m), ncol(m), fmt(as.vector(m)), "\n", file = out)
}

X <- cbind(1, x1, x2)
k <- ncol(X)

# ---- least squares with observation weights wt (1 for OLS) ----
fit <- function(wt) {
  V <- solve(t(X) %*% (wt * X))
  b <- V %*% t(X) %*% (wt * y)
  e <- as.vector(y - X %*% b)
  list(V = V, b = b, e = e, ssr = sum(wt * e^2))
}
sand <- function(V, M) V %*% M %*% V
meat <- function(s) t(X * s) %*% (X * s)     # sum x x' s^2

hc <- function(f, wt, type, p1 = 1, p2 = 1.5, p3 = 0.7) {
  h <- rowSums((X %*% f$V) * X) * wt
  r <- n / k
  e <- f$e * sqrt(wt)
  a <- switch(as.character(type),
              "0" = 0, "1" = 0, "2" = 0.5, "3" = 1,
              "4" = pmin(4, r * h) / 2,
              "5" = (pmin(p2, r * h) + pmin(p1, r * h)) / 2,
              "6" = pmin(r * h, max(4, p3 * max(h) * r)) / 4)
  e <- e / (1 - h)^a
  e <- e * sqrt(wt)
  cov <- sand(f$V, meat(e))
  if (type == 1) cov <- cov * n / (n - k)
  cov
}

ols <- fit(rep(1, n))
s2 <- ols$ssr / (n - k)
put("b", ols$b)
put("xtx_inv", ols$V)
put("cov_ordinary", s2 * ols$V)
put("cov_ordinary_nodf", ols$ssr / n * ols$V)
# Types 0 to 6: HC0, HC1, HC2, HC3, HC4, HC4m (k1 = 1, k2 = 1.5), HC5 (k = .7).
hcnames <- c("hc0", "hc1", "hc2", "hc3", "hc4", "hc4m", "hc5")
for (type in 0:6) put(paste0("cov_", hcnames[type + 1]), hc(ols, rep(1, n), type))
put("cov_hc4m_k1_0.5_k2_2", hc(ols, rep(1, n), 5, p1 = 0.5, p2 = 2))
put("leverage", rowSums((X %*% ols$V) * X))

# ---- long-run (HAC) middles of the scores ----
scores <- X * ols$e
lrmeat <- function(wts) {
  M <- wts[1] * t(scores) %*% scores
  if (length(wts) > 1) for (j in 2:length(wts)) {
    L <- j - 1
    G <- t(scores[(L + 1):n, , drop = FALSE]) %*% scores[1:(n - L), , drop = FALSE]
    M <- M + wts[j] * (G + t(G))
  }
  M
}
bart <- function(x) ifelse(x <= 1, 1 - x, 0)
parz <- function(x) ifelse(x <= 0.5, 1 - 6 * x^2 * (1 - x), ifelse(x <= 1, 2 * (1 - x)^3, 0))
qs <- function(x) { z <- 1.2 * pi * x; ifelse(x == 0, 1, 3 / z^2 * (sin(z) / z - cos(z))) }
hac <- function(wts) sand(ols$V, lrmeat(wts)) * n / (n - k)

# Newey-West fixed: floor(4 (T/100)^e) + 1.
bw_bart <- floor(4 * (n / 100)^(2 / 9)) + 1
put("bw_nwfixed_bart", bw_bart)
put("cov_hac_bart_nwfixed", hac(bart((0:(ceiling(bw_bart) - 1)) / bw_bart)))
put("cov_hac_bart_nwfixed_nodf", hac(bart((0:(ceiling(bw_bart) - 1)) / bw_bart)) * (n - k) / n)
bw_parz <- floor(4 * (n / 100)^0.16) + 1
put("bw_nwfixed_parzen", bw_parz)
put("cov_hac_parzen_nwfixed", hac(parz((0:(ceiling(bw_parz) - 1)) / bw_parz)))
put("cov_hac_quadspec_bw3.5", hac(qs((0:(n - 1)) / 3.5)))

# Andrews (1991) plug-in with AR(1) fits of each score column, Bartlett.
num <- 0; den <- 0
for (a in 1:k) {
  z <- scores[, a]
  zl <- z[1:(n - 1)]; zc <- z[2:n]
  rho <- sum(zc * zl) / sum(zl^2)
  s2a <- sum((zc - rho * zl)^2) / (n - 1 - 1)
  num <- num + 4 * rho^2 * s2a^2 / ((1 - rho)^6 * (1 + rho)^2)
  den <- den + s2a^2 / (1 - rho)^4
}
bw_andrews <- 1.144714242553332 * (n * num / den)^(1 / 3)
put("bw_andrews_bart", bw_andrews)
put("cov_hac_bart_andrews", hac(bart((0:(ceiling(bw_andrews) - 1)) / bw_andrews)))

# Newey-West (1994) automatic, Bartlett: lag floor(4 (T/100)^(2/9)).
lag <- floor(4 * (n / 100)^(2 / 9))
sq <- sum(lrmeat(c(0, (1:lag))))
s0 <- sum(lrmeat(rep(1, lag + 1)))
bw_nwauto <- 1.144714242553332 * (n * (sq / s0)^2)^(1 / 3) + 1
put("bw_nwauto_bart", bw_nwauto)
put("cov_hac_bart_nwauto", hac(bart((0:(ceiling(bw_nwauto) - 1)) / bw_nwauto)))

# VAR pre-whitening of the scores (no intercept), Bartlett kernel with the
# Newey-West fixed bandwidth on the whitened scores, re-coloured by
# (I - sum of the lag matrices)^-1 (Andrews and Monahan 1992).
whiten <- function(z, h) {
  T <- nrow(z); m <- ncol(z)
  y <- z[(h + 1):T, , drop = FALSE]
  X <- do.call(cbind, lapply(1:h, function(l) z[(h + 1 - l):(T - l), , drop = FALSE]))
  B <- solve(t(X) %*% X, t(X) %*% y)          # (h m) x m, column e = equation e
  list(u = y - X %*% B, A = B)
}
prewhitened <- function(h) {
  m <- ncol(scores)
  w <- whiten(scores, h)
  Tu <- nrow(w$u)
  bw <- floor(4 * (Tu / 100)^(2 / 9)) + 1
  wts <- bart((0:(ceiling(bw) - 1)) / bw)
  M <- wts[1] * t(w$u) %*% w$u
  for (j in 2:length(wts)) {
    G <- t(w$u[j:Tu, , drop = FALSE]) %*% w$u[1:(Tu - j + 1), , drop = FALSE]
    M <- M + wts[j] * (G + t(G))
  }
  S <- matrix(0, m, m)
  for (l in 1:h) S <- S + t(w$A[((l - 1) * m + 1):(l * m), , drop = FALSE])
  D <- solve(diag(m) - S)
  sand(ols$V, D %*% M %*% t(D)) * n / (n - k)
}
put("cov_hac_bart_prewhite1", prewhitened(1))
# Lag count by AIC up to floor(T^(1/3)), all candidates on one sample.
L <- floor(n^(1 / 3))
m <- ncol(scores)
Tc <- n - L
aic <- sapply(0:L, function(h) {
  y <- scores[(L + 1):n, ]
  if (h == 0) r <- y else {
    X <- do.call(cbind, lapply(1:h, function(l) scores[(L + 1 - l):(n - l), ]))
    r <- y - X %*% solve(t(X) %*% X, t(X) %*% y)
  }
  log(det(t(r) %*% r)) - m * log(Tc) + m * (1 + log(2 * pi)) + h * m^2 * 2 / Tc
})
h_aic <- which.min(aic) - 1
put("prewhite_aic_lags", h_aic)
if (h_aic > 0) put("cov_hac_bart_prewhite_aic", prewhitened(h_aic)) else put("cov_hac_bart_prewhite_aic", hac(bart((0:(ceiling(bw_bart) - 1)) / bw_bart)))

# ---- lag choice of the whitening VAR on a deterministic bivariate series ----
# a_t = 0.6 a_(t-1) + u_t, b_t = 0.3 b_(t-1) + 0.3 a_(t-1) + v_t, t = 1 .. 60
# from zero, u and v alternate draws of the generator s := (69069 s + 1)
# mod 2^32 from s = 12345, each s / 2^32 - 0.5; no intercept; maximum lag
# floor(60^(1/3)) = 3.
TT <- 60
seed <- 12345
draw <- function() { seed <<- (69069 * seed + 1) %% 2^32; seed / 2^32 - 0.5 }
za <- numeric(TT); zb <- numeric(TT); pa <- 0; pb <- 0
for (t in 1:TT) {
  u <- draw(); v <- draw()
  za[t] <- 0.6 * pa + u
  zb[t] <- 0.3 * pb + 0.3 * pa + v
  pa <- za[t]; pb <- zb[t]
}
Z <- cbind(za, zb)
logdet_by_lag <- function(Z, L) {
  T <- nrow(Z); m <- ncol(Z); Tc <- T - L
  y <- Z[(L + 1):T, , drop = FALSE]
  sapply(0:L, function(h) {
    if (h == 0) r <- y else {
      X <- do.call(cbind, lapply(1:h, function(l) Z[(L + 1 - l):(T - l), , drop = FALSE]))
      r <- y - X %*% solve(t(X) %*% X, t(X) %*% y)
    }
    log(det(t(r) %*% r)) - m * log(Tc)
  })
}
choose <- function(v, m, Tc, per_lag, penalty) {
  crit <- v + m * (1 + log(2 * pi)) + (0:(length(v) - 1)) * per_lag * penalty
  which.min(crit) - 1
}
L <- floor(TT^(1 / 3)); Tc <- TT - L
vfull <- logdet_by_lag(Z, L)
vdiag <- logdet_by_lag(Z[, 1, drop = FALSE], L) + logdet_by_lag(Z[, 2, drop = FALSE], L)
pens <- c(aic = 2 / Tc, sic = log(Tc) / Tc, hq = 2 * log(log(Tc)) / Tc)
for (cr in names(pens)) {
  put(paste0("whiten_lags_", cr), choose(vfull, 2, Tc, 4, pens[[cr]]))
  put(paste0("whiten_lags_diag_", cr), choose(vdiag, 2, Tc, 2, pens[[cr]]))
}
# Long-run covariance of Z after VAR(2) and diagonal AR(2) whitening,
# Bartlett kernel with a user bandwidth of 3.
lr_whitened <- function(Z, h, diagonal) {
  T <- nrow(Z); m <- ncol(Z)
  y <- Z[(h + 1):T, , drop = FALSE]
  A <- matrix(0, m, m); U <- y
  for (e in 1:m) {
    cols <- if (diagonal) e else 1:m
    X <- do.call(cbind, lapply(1:h, function(l) Z[(h + 1 - l):(T - l), cols, drop = FALSE]))
    b <- solve(t(X) %*% X, t(X) %*% y[, e])
    U[, e] <- y[, e] - X %*% b
    for (l in 1:h) A[e, cols] <- A[e, cols] + b[((l - 1) * length(cols) + 1):(l * length(cols))]
  }
  Tu <- nrow(U)
  wts <- bart((0:2) / 3)
  M <- wts[1] * t(U) %*% U
  for (j in 2:3) {
    G <- t(U[j:Tu, , drop = FALSE]) %*% U[1:(Tu - j + 1), , drop = FALSE]
    M <- M + wts[j] * (G + t(G))
  }
  D <- solve(diag(m) - A)
  D %*% M %*% t(D)
}
put("whiten_lr_var2", lr_whitened(Z, 2, FALSE))
put("whiten_lr_diag2", lr_whitened(Z, 2, TRUE))

# HAC over the sample 1-15 21-40: lags count observations, so no pair
# spans the gap; T = 35 gives the Newey-West fixed bandwidth 4.
obs <- c(1:15, 21:40)
Xg <- X[obs, ]; yg <- y[obs]; ng <- length(obs)
Vg <- solve(t(Xg) %*% Xg)
eg <- as.vector(yg - Xg %*% Vg %*% t(Xg) %*% yg)
sg <- Xg * eg
bwg <- floor(4 * (ng / 100)^(2 / 9)) + 1
wg <- bart((0:(ceiling(bwg) - 1)) / bwg)
Mg <- wg[1] * t(sg) %*% sg
for (j in 2:length(wg)) {
  for (a in 1:ng) for (b in 1:ng) if (obs[a] - obs[b] == j - 1)
    Mg <- Mg + wg[j] * (sg[a, ] %o% sg[b, ] + sg[b, ] %o% sg[a, ])
}
put("cov_hac_bart_nwfixed_gap", Vg %*% Mg %*% Vg * ng / (ng - k))

# ---- cluster-robust ----
clmeat <- function(s, g) {
  u <- rowsum(X * s, g)
  t(u) %*% u
}
cr1f <- function(G) G / (G - 1) * (n - 1) / (n - k)
Gf <- length(unique(firm)); Gy <- length(unique(year))
pair <- paste(firm, year)
Gp <- length(unique(pair))
put("cov_cr0_firm", sand(ols$V, clmeat(ols$e, firm)))
put("cov_cr1_firm", sand(ols$V, clmeat(ols$e, firm)) * cr1f(Gf))
h <- rowSums((X %*% ols$V) * X)
put("cov_cr3_firm", sand(ols$V, clmeat(ols$e / (1 - h), firm)))
put("cov_cr1_firm_year", sand(ols$V, cr1f(Gf) * clmeat(ols$e, firm) + cr1f(Gy) * clmeat(ols$e, year) -
                                     cr1f(Gp) * clmeat(ols$e, pair)))
put("cov_cr0_firm_year", sand(ols$V, clmeat(ols$e, firm) + clmeat(ols$e, year) - clmeat(ols$e, pair)))

# ---- weighted least squares ----
wls <- fit(w)
put("b_weighted", wls$b)
put("cov_hc0_weighted", hc(wls, w, 0))
put("cov_hc2_weighted", hc(wls, w, 2))

# ---- robust Wald test of all slopes (constant excluded), HC1 ----
V1 <- hc(ols, rep(1, n), 1)
bt <- ols$b[2:k]
W <- as.numeric(t(bt) %*% solve(V1[2:k, 2:k]) %*% bt) / (k - 1)
put("wald_f_hc1", W)
put("wald_p_hc1", pf(W, k - 1, n - k, lower.tail = FALSE))

# ---- regression statistics of the same fit ----
e <- ols$e
ll <- -n / 2 * (1 + log(2 * pi) + log(ols$ssr / n))
put("durbin_watson", sum(diff(e)^2) / sum(e^2))
put("log_likelihood", ll)
put("akaike", -2 * ll / n + 2 * k / n)
put("schwarz", -2 * ll / n + k * log(n) / n)
put("hannan_quinn", -2 * ll / n + 2 * k * log(log(n)) / n)
put("se_regression", sqrt(s2))
put("ssr", ols$ssr)
close(out)
