# Reference values for the results-table test: a least-squares regression
# of 30 observations, y on a constant, x1 and x2.
x1 <- c(0.52,-1.31,0.77,1.84,-0.45,0.09,-2.10,1.12,0.33,-0.68,0.95,-1.47,0.21,1.63,-0.89,
        0.44,-0.12,2.05,-1.02,0.67,-0.36,1.28,-1.75,0.58,0.13,-0.94,1.49,-0.27,0.81,-1.19)
x2 <- c(1.05,0.37,-0.82,0.64,-1.58,2.11,0.29,-0.47,1.36,-0.93,0.18,0.72,-1.24,-0.06,1.87,
        -0.65,0.98,-1.11,0.53,-0.39,1.42,-1.86,0.84,0.07,-0.71,1.19,-0.24,0.61,-1.33,0.95)
e  <- c(0.31,-0.62,1.08,-0.27,0.45,-1.13,0.19,0.86,-0.54,0.72,-0.08,-0.97,0.64,0.23,-0.41,
        1.21,-0.79,0.12,0.57,-0.33,-1.05,0.48,0.06,-0.69,0.92,-0.15,0.38,-0.86,0.27,0.74)
y <- 1 + 2*x1 - 0.5*x2 + e
X <- cbind(1, x1, x2)
n <- nrow(X); k <- ncol(X)
b <- solve(crossprod(X), crossprod(X, y))
u <- y - X %*% b
ssr <- sum(u^2)
s2 <- ssr/(n-k)
V <- s2 * solve(crossprod(X))
se <- sqrt(diag(V))
t <- b/se
p <- 2*pt(-abs(t), n-k)
r2 <- 1 - ssr/sum((y-mean(y))^2)
ar2 <- 1 - (1-r2)*(n-1)/(n-k)
ll <- -n/2*(1+log(2*pi)+log(ssr/n))
F <- (r2/(k-1))/((1-r2)/(n-k))
pF <- pf(F, k-1, n-k, lower.tail=FALSE)
aic <- -2*ll/n + 2*k/n
sc <- -2*ll/n + k*log(n)/n
hq <- -2*ll/n + 2*k*log(log(n))/n
dw <- sum(diff(u)^2)/ssr
options(digits=17)
cat("coef", b, "\n")
cat("vcov", V[1,1], V[2,1], V[2,2], V[3,1], V[3,2], V[3,3], "\n")
cat("se", se, "\n"); cat("t", t, "\n"); cat("p", p, "\n")
cat("r2", r2, "ar2", ar2, "ser", sqrt(s2), "ssr", ssr, "ll", ll, "\n")
cat("F", F, "pF", pF, "mean", mean(y), "sd", sd(y), "\n")
cat("aic", aic, "sc", sc, "hq", hq, "dw", dw, "\n")
