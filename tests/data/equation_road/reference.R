t <- 0:119
x1 <- t / 10
x2 <- sin(t / 5)
y <- 1 + 2 * x1 - 0.5 * x2 + cos(t * 1.7)
fit <- lm(y ~ x1 + x2)
s <- summary(fit)
options(digits = 12)
print(coef(s))
cat("R2", s$r.squared, "adjR2", s$adj.r.squared, "se", s$sigma, "ssr", sum(resid(fit)^2), "\n")
cat("DW", sum(diff(resid(fit))^2)/sum(resid(fit)^2), "\n")
cat("F", s$fstatistic, "loglik", logLik(fit), "\n")
