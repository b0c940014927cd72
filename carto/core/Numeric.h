#pragma once
// Numeric library of the exact curve tests: function objects, extended arrays, Simpson
// integration and polynomials with Sturm counting and real roots.

#include <cstdint>
#include <vector>

namespace kdv::carto {

using Extended = long double;
using TExtArray = std::vector<Extended>;
using TDoubleArray = std::vector<double>;

// A real function of one real variable.
class TExtToExtFn {
public:
    virtual ~TExtToExtFn() = default;
    virtual Extended Evaluate(Extended x) const = 0;
    virtual Extended EvaluateDerivative(Extended x) const;
};

// A vector-valued function of one real variable.
class TExtToExtnFn {
public:
    virtual ~TExtToExtnFn() = default;
    virtual int Dimension() const = 0;
    virtual void Evaluate(Extended x, TExtArray& result) const = 0;
};

void ExtArrayAdd(const TExtArray& a, const TExtArray& b, TExtArray& r);
void ExtArraySub(const TExtArray& a, const TExtArray& b, TExtArray& r);
void ExtArrayScale(const TExtArray& a, TExtArray& r, Extended k);
void ExtArrayCopy(TExtArray& r, const TExtArray& a);
void ExtArrayFill(TExtArray& r, Extended value);
Extended ExtArrayMaxAbs(const TExtArray& a);

Extended CubeRoot(Extended x);
bool WithinTolerance(Extended tol, Extended a, Extended b);
void AddRoot(TExtArray& roots, Extended value, Extended tol);

// Composite Simpson rule with n (even) intervals.
TExtArray SimpsonSum(std::int64_t n, const TExtToExtnFn& fn, Extended a, Extended b, bool includeA,
                     bool includeB);
// Doubles the interval count each round until the relative change is within 10^-digits or
// maxRounds (at most 32) rounds are made, then reports whether it converged; returns the number
// of rounds made. Each round evaluates only the nodes it adds.
int IntegrateSimpson(const TExtToExtnFn& fn, bool includeA, bool includeB, TExtArray& result,
                     int maxRounds, int digits, bool& converged, Extended a, Extended b);

// Polynomial with Double coefficients; index = power of the variable.
class TPolynomialD : public TExtToExtFn {
public:
    TPolynomialD();
    static TPolynomialD CreateDegree(int n);
    explicit TPolynomialD(TDoubleArray coefficients);

    const TDoubleArray& Coefficients() const { return m_coef; }
    void SetCoef(int i, double value);
    double GetCoef(int i) const;
    int Degree() const;

    void Assign(const TPolynomialD& p);
    void Negate();
    void Scale(double x);
    void DivideBy(double x);
    void Add(const TPolynomialD& p);
    void Subtract(const TPolynomialD& p);
    void Multiply(const TPolynomialD& p);
    // Long division: the quotient replaces this polynomial.
    void Divide(const TPolynomialD& divisor, TPolynomialD& remainder);
    void Differentiate();

    Extended Evaluate(Extended x) const override;
    Extended EvaluateDerivative(Extended x) const override;

    void SturmSequence(std::vector<TPolynomialD>& list) const;
    static int CountRoots(const std::vector<TPolynomialD>& list, Extended lo, Extended hi);
    static int CountRealRoots(const std::vector<TPolynomialD>& list);
    void Roots(TExtArray& roots, std::uint8_t digits) const;

private:
    void growTo(std::size_t length);
    TDoubleArray m_coef;
};

}  // namespace kdv::carto
