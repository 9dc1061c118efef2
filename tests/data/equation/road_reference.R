# Reference values of the equation tests (tests/Korvan/estimation/
# EquationCommandsTest.cpp): least squares of y on a constant, x1 and x2
# for the deterministic quarterly data the test builds, 1990Q1-2019Q4.
# Run: Rscript road_reference.R
t <- 0:119
x1 <- sin(t)
x2 <- cos(0.5 * t) + t / 100
y <- 1 + 2 * x1 - 0.5 * x2 + 0.3 * sin(3 * t + 1)
fit <- lm(y ~ x1 + x2)
s <- summary(fit)
options(digits = 17)
cat("coef", coef(fit), "\n")
cat("se", s$coefficients[, 2], "\n")
cat("r2", s$r.squared, "\n")
cat("ssr", sum(residuals(fit)^2), "\n")
e <- residuals(fit)
cat("dw", sum(diff(e)^2) / sum(e^2), "\n")
fit2 <- lm(y ~ x1)
cat("coef2", coef(fit2), "\n")
