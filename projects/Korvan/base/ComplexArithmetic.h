#pragma once

// Complex numbers as pairs of doubles with NA-aware arithmetic, and the
// array object that holds them.
//
// A complex number is NA when either part is NA (any NaN or infinity); an NA
// result has both parts equal to the NA value. Every checked operation gives
// NA when an operand is NA or an error is already pending in the calling
// thread; in the first case it sets error 469 unless an error is pending.

#include "ObjectBase.h"

constexpr int kErrComplexNA = 469; // "Complex number contains NA"

struct Complex {
    double re = 0.0;
    double im = 0.0;
};

void MakeComplex(double re, double im, Complex& out);

// True for an NA operand or a pending error (setting 469 for the former when
// nothing is pending).
bool ComplexIsNA(const Complex& z);

// |z| without overflow: L sqrt(1 + (S/L)^2) with L the larger and S the
// smaller part in magnitude.
double ComplexAbs(const Complex& z);

void ComplexAdd(const Complex& a, const Complex& b, Complex& out);
void ComplexSub(const Complex& a, const Complex& b, Complex& out);
// Error 60 and NA when any part of either operand exceeds 1e100 in magnitude.
void ComplexMul(const Complex& a, const Complex& b, Complex& out);
// Smith's method; a zero divisor is not tested.
void ComplexDiv(const Complex& a, const Complex& b, Complex& out);
void ComplexReciprocal(const Complex& z, Complex& out);
// The principal square root, computed without overflow.
void ComplexSqrt(const Complex& z, Complex& out);
// (x re, x im), no NA check.
void ComplexScale(double x, const Complex& z, Complex& out);

// n complex numbers in one block of the block heap: an 8-byte count followed
// by 2n doubles, number k at doubles 2k (real) and 2k + 1 (imaginary). Made
// zero-filled; a failed allocation leaves an array of no numbers.
class complexArray : public bufferObject {
public:
    explicit complexArray(int n);

    int Count() const;
    // The 2n doubles; null for an empty array.
    double* Values() const;
    Complex& operator[](int k) const { return reinterpret_cast<Complex*>(Values())[k]; }
};
