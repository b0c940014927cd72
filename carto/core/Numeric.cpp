/*
 * Numerical work in extended precision: element-wise array helpers, Simpson integration of
 * vector-valued functions, and polynomials with their roots. Coefficients are stored lowest power
 * first, and the array may be longer than the degree needs, so code asks Degree() and not the
 * length. Roots() solves up to degree four by formula; above that it finds one root at a time by
 * Newton steps and divides it out until a formula applies. Counting roots takes two steps:
 * SturmSequence builds a list, then CountRoots or CountRealRoots reads sign changes from it.
 */
#include "carto/core/Numeric.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "carto/core/Errors.h"

namespace kdv::carto {

// The default for functions without a derivative; one that is used through its derivative has to
// override this.
Extended TExtToExtFn::EvaluateDerivative(Extended) const {
    throw NotImplementedError();
}

// r may be the same array as a or b, which IntegrateSimpson uses to accumulate. b must have at
// least the length of a.
void ExtArrayAdd(const TExtArray& a, const TExtArray& b, TExtArray& r) {
    r.resize(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        r[i] = a[i] + b[i];
}

void ExtArraySub(const TExtArray& a, const TExtArray& b, TExtArray& r) {
    r.resize(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        r[i] = a[i] - b[i];
}

void ExtArrayScale(const TExtArray& a, TExtArray& r, Extended k) {
    r.resize(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        r[i] = k * a[i];
}

void ExtArrayCopy(TExtArray& r, const TExtArray& a) {
    r = a;
}

// Keeps the length of r, whereas the functions above set it.
void ExtArrayFill(TExtArray& r, Extended value) {
    std::fill(r.begin(), r.end(), value);
}

Extended ExtArrayMaxAbs(const TExtArray& a) {
    Extended m = 0;
    for (Extended v : a)
        m = std::max(m, std::fabs(v));
    return m;
}

// std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken out
// first: -8 becomes -(8^(1/3)) = -2.
Extended CubeRoot(Extended x) {
    return x >= 0 ? std::pow(x, Extended(1) / 3) : -std::pow(-x, Extended(1) / 3);
}

// The difference is relative to a when both values are nonzero, and absolute when one is zero.
// Swapping the arguments can change the answer: 1 against 1.1 differs by 0.1, 1.1 against 1 by
// about 0.091.
bool WithinTolerance(Extended tol, Extended a, Extended b) {
    Extended d;
    if (a != 0 && b != 0)
        d = std::fabs((b - a) / a);
    else if (b != 0)
        d = std::fabs(b);
    else
        d = std::fabs(a);
    return tol >= d;
}

// The first value found stays; a later one within tol of it is dropped, so a repeated root is
// listed once.
void AddRoot(TExtArray& roots, Extended value, Extended tol) {
    for (Extended e : roots)
        if (WithinTolerance(tol, value, e))
            return;
    roots.push_back(value);
}

// n must be positive and even for the weights to form Simpson's rule: n = 4 gives 1, 4, 2, 4, 1
// times h/3. An end that is left out is not evaluated at all and counts as zero, which allows for
// functions undefined there.
TExtArray SimpsonSum(std::int64_t n, const TExtToExtnFn& fn, Extended a, Extended b, bool includeA,
                     bool includeB) {
    const int dim = fn.Dimension();
    const Extended h = (b - a) / Extended(n);
    TExtArray odd(dim, 0), even(dim, 0), value(dim, 0), result(dim, 0);
    for (std::int64_t i = 1; i < n; ++i) {
        fn.Evaluate(a + h * Extended(i), value);
        TExtArray& sum = (i % 2) ? odd : even;
        for (int k = 0; k < dim; ++k)
            sum[k] += value[k];
    }
    for (int k = 0; k < dim; ++k)
        result[k] = h / 3 * (4 * odd[k] + 2 * even[k]);
    if (includeA) {
        fn.Evaluate(a, value);
        for (int k = 0; k < dim; ++k)
            result[k] += h / 3 * value[k];
    }
    if (includeB) {
        fn.Evaluate(b, value);
        for (int k = 0; k < dim; ++k)
            result[k] += h / 3 * value[k];
    }
    return result;
}

namespace {

// Starting from 2 intervals, 32 doublings reach 2^33, which is why the node counters are 64 bits
// wide.
constexpr int kMaxSimpsonRounds = 32;

// The sum of fn over the odd nodes a + h i, i = 1, 3, ..., n - 1.
void sumOddNodes(const TExtToExtnFn& fn, Extended a, Extended h, std::int64_t n, TExtArray& sum,
                 TExtArray& value) {
    std::fill(sum.begin(), sum.end(), Extended(0));
    for (std::int64_t i = 1; i < n; i += 2) {
        fn.Evaluate(a + h * Extended(i), value);
        for (std::size_t k = 0; k < sum.size(); ++k)
            sum[k] += value[k];
    }
}

}  // namespace

// Runs at least one refinement, even with maxRounds at zero, because convergence is judged by
// comparing two estimates. The finest estimate is returned either way; converged tells whether its
// relative change came within 10^-digits.
int IntegrateSimpson(const TExtToExtnFn& fn, bool includeA, bool includeB, TExtArray& result,
                     int maxRounds, int digits, bool& converged, Extended a, Extended b) {
    maxRounds = std::min(maxRounds, kMaxSimpsonRounds);
    const Extended tol = std::pow(Extended(10), -Extended(digits));
    const std::size_t dim = std::size_t(fn.Dimension());
    // The rule with n intervals is h/3 (ends + 4 odd + 2 even); when n doubles, every node of
    // the coarser rule becomes an even node, so a round evaluates only the new midpoints.
    TExtArray ends(dim, 0), even(dim, 0), odd(dim, 0), value(dim, 0);
    if (includeA) {
        fn.Evaluate(a, value);
        ExtArrayAdd(ends, value, ends);
    }
    if (includeB) {
        fn.Evaluate(b, value);
        ExtArrayAdd(ends, value, ends);
    }
    const auto rule = [&](Extended h, TExtArray& out) {
        out.resize(dim);
        for (std::size_t k = 0; k < dim; ++k)
            out[k] = h / 3 * (ends[k] + 4 * odd[k] + 2 * even[k]);
    };
    std::int64_t n = 2;
    // With two intervals the midpoint is the only inner node, so even is still zero.
    sumOddNodes(fn, a, (b - a) / 2, n, odd, value);
    TExtArray current, previous, difference;
    rule((b - a) / 2, current);
    Extended rel = 0;
    int rounds = 0;
    do {
        previous.swap(current);
        // Must come before odd is refilled. The midpoint, node 1 of 2, is node 2 of 4 in the finer
        // grid and so moves to the even sum.
        ExtArrayAdd(even, odd, even);
        n *= 2;
        const Extended h = (b - a) / Extended(n);
        sumOddNodes(fn, a, h, n, odd, value);
        rule(h, current);
        ++rounds;
        ExtArraySub(previous, current, difference);
        // The largest change is set against the largest component, so a small component is not
        // held to a relative tolerance of its own.
        const Extended change = ExtArrayMaxAbs(difference);
        const Extended size = ExtArrayMaxAbs(current);
        // A result of zero allows no relative change: 0/0 and x/0 are raised as separate errors.
        if (size == 0)
            throw MathError(change == 0 ? kInvalidFloatOperation : kFloatDivisionByZero);
        rel = change / size;
    } while (rel > tol && rounds < maxRounds);
    result = current;
    converged = rel <= tol;
    return rounds;
}

// --- TPolynomialD ---------------------------------------------------------------------------

namespace {

// Squares x once per bit of n: for n = 5, binary 101, the result takes x and x^4. n = 0 gives 1,
// also for x = 0.
Extended intPower(Extended x, int n) {
    Extended result = 1;
    while (n > 0) {
        if (n & 1)
            result *= x;
        x *= x;
        n >>= 1;
    }
    return result;
}

// Relative size under which a Sturm remainder counts as zero.
constexpr double kSturmZero = 1e-12;

double maxAbsCoefficient(const TPolynomialD& p) {
    double m = 0;
    for (double c : p.Coefficients())
        m = std::max(m, std::fabs(c));
    return m;
}

int sign(Extended v) {
    return (v > 0) - (v < 0);
}

// Zeros are skipped, as Sturm's theorem asks: +, 0, - is one change, not two.
int signChanges(const std::vector<int>& signs) {
    int changes = 0, last = 0;
    for (int s : signs) {
        if (s == 0)
            continue;
        if (last != 0 && s != last)
            ++changes;
        last = s;
    }
    return changes;
}

// Solves c0 + c1 x + c2 x^2 = 0 for nonzero c2. A double root is added once, and a negative
// discriminant adds nothing.
void solveQuadratic(Extended c0, Extended c1, Extended c2, TExtArray& out) {
    const Extended d = c1 * c1 - 4 * c2 * c0;
    if (d > 0) {
        const Extended r = std::sqrt(d);
        out.push_back((r - c1) / (2 * c2));
        out.push_back((-r - c1) / (2 * c2));
    } else if (d == 0) {
        out.push_back(-c1 / (2 * c2));
    }
}

void solveCubic(Extended c0, Extended c1, Extended c2, Extended c3, TExtArray& out) {
    const Extended a = c2 / c3, b = c1 / c3, c = c0 / c3;
    // Substituting x = y - a/3 removes the square term and leaves y^3 + 3 v y + 2 e = 0. The sign
    // of h then decides the case: three real roots below zero, one above, a repeated root at zero.
    const Extended v = (b - a * a / 3) / 3;
    const Extended e = (2 * a * a * a / 27 - a * b / 3 + c) / 2;
    const Extended h = e * e + v * v * v;
    TExtArray r;
    // Here v is negative, since e * e cannot be, so both square roots below have positive
    // arguments.
    if (h < 0) {
        const Extended phi = std::acos(-e / std::sqrt(-v * v * v));
        const Extended k = phi / 3, j = 2 * std::sqrt(-v);
        const Extended third = std::numbers::pi_v<Extended> / 3;
        r = {j * std::cos(k), -j * std::cos(k + third), -j * std::cos(k - third)};
    } else if (h > 0) {
        const Extended s = std::sqrt(h);
        r = {CubeRoot(s - e) - CubeRoot(s + e)};
    } else if (e != 0) {
        // For y^3 - 3 y + 2, v = -1 and e = 1 give h = 0 and i = -1: the roots are -2 and the
        // double root 1, listed once.
        const Extended i = CubeRoot(-e);
        r = {2 * i, -i};
    } else {
        r = {0};
    }
    for (Extended root : r)
        out.push_back(root - a / 3);
}

void solveQuartic(Extended c0, Extended c1, Extended c2, Extended c3, Extended c4, TExtArray& out) {
    const Extended A = c3 / c4, B = c2 / c4, C = c1 / c4, D = c0 / c4;
    // With x = y - A/4 the cubic term vanishes and y^4 + p y^2 + q y + r remains.
    const Extended p = B - 3 * A * A / 8;
    const Extended q = A * A * A / 8 - A * B / 2 + C;
    const Extended r = -3 * A * A * A * A / 256 + A * A * B / 16 - A * C / 4 + D;
    TExtArray y;
    if (r != 0) {
        TExtArray resolvent;
        // A root z of this cubic lets the quartic split into (y^2 + s y + z - u)(y^2 - s y + z +
        // u), where u^2 = z^2 - r and s^2 = 2 z - p.
        solveCubic(r * p / 2 - q * q / 8, -r, -p / 2, 1, resolvent);
        const Extended z = resolvent.front();
        const Extended u2 = z * z - r, w2 = 2 * z - p;
        if (u2 < 0 || w2 < 0)
            return;
        const Extended u = std::sqrt(u2), w = std::sqrt(w2);
        // The linear terms of the product add up to 2 u s, which must equal q, so s takes the sign
        // of q.
        const Extended s = q < 0 ? -w : w;
        TExtArray part;
        solveQuadratic(z - u, s, 1, part);
        solveQuadratic(z + u, -s, 1, part);
        for (Extended root : part)
            AddRoot(y, root, 1e-16L);
    } else {
        // Without a constant term y factors out and a cubic is left. The root y = 0 is added only
        // for nonzero q, as otherwise the cubic has it already.
        solveCubic(q, p, 0, 1, y);
        if (q != 0)
            y.push_back(0);
    }
    for (Extended root : y)
        out.push_back(root - A / 4);
}

// Expects degree four at most. Degree() makes the leading coefficient nonzero, so the divisions
// are defined; a constant, even zero, yields no roots.
void solveUpToQuartic(const TPolynomialD& p, TExtArray& out) {
    const auto c = [&](int i) { return Extended(p.GetCoef(i)); };
    switch (p.Degree()) {
        case 0:
            break;
        case 1:
            out.push_back(-c(0) / c(1));
            break;
        case 2:
            solveQuadratic(c(0), c(1), c(2), out);
            break;
        case 3:
            solveCubic(c(0), c(1), c(2), c(3), out);
            break;
        default:
            solveQuartic(c(0), c(1), c(2), c(3), c(4), out);
            break;
    }
}

using Complex = std::complex<Extended>;

// P(z) and P'(z), the powers of z built with z^k = 2 Re(z) z^(k-1) - |z|^2 z^(k-2).
void evaluateComplex(const TPolynomialD& p, Complex z, Complex& value, Complex& derivative) {
    const int n = p.Degree();
    const Extended twoRe = 2 * z.real(), norm = std::norm(z);
    Complex prev2(1, 0), prev1 = z;
    // The loop starts at k = 1, so the parts for z^0 are set here. Round k then adds the z^k term
    // of both sums, using coefficient k + 1 for the derivative.
    value = Complex(p.GetCoef(0), 0);
    derivative = Complex(n >= 1 ? p.GetCoef(1) : 0, 0);
    for (int k = 1; k <= n; ++k) {
        const Complex power = (k == 1) ? z : twoRe * prev1 - norm * prev2;
        if (k >= 2) {
            prev2 = prev1;
            prev1 = power;
        }
        value += Extended(p.GetCoef(k)) * power;
        if (k + 1 <= n)
            derivative += Extended(k + 1) * Extended(p.GetCoef(k + 1)) * power;
    }
}

Complex newtonRoot(const TPolynomialD& p, Extended tol) {
    // Starts off the real axis: with real coefficients, Newton steps from a real point stay real
    // and could never reach a complex pair.
    Complex z(0, 1), value, derivative;
    evaluateComplex(p, z, value, derivative);
    for (int iteration = 0; iteration < 10000; ++iteration) {
        if (derivative == Complex(0, 0)) {
            z += Complex(tol, tol);  // a critical point: move off it and go on
            evaluateComplex(p, z, value, derivative);
            continue;
        }
        Complex step = -value / derivative;
        Complex next = z + step, nextValue, nextDerivative;
        evaluateComplex(p, next, nextValue, nextDerivative);
        // Halves the step while it would make |P| larger, which keeps Newton from jumping away.
        // The loop ends at the latest when the step underflows to zero.
        while (std::norm(nextValue) > std::norm(value) && std::norm(step) > 0) {
            step /= 2;
            next = z + step;
            evaluateComplex(p, next, nextValue, nextDerivative);
        }
        const Extended oldNorm = std::norm(z);
        // Done when |z|^2 hardly changes, an exact root is hit or no step is left. After 10000
        // rounds the last z is returned as it is.
        const bool done = std::fabs(oldNorm - std::norm(next)) <= tol * oldNorm ||
                          nextValue == Complex(0, 0) || std::norm(step) == 0;
        z = next;
        value = nextValue;
        derivative = nextDerivative;
        if (done)
            break;
    }
    return z;
}

}  // namespace

TPolynomialD::TPolynomialD() : m_coef(1, 0.0) {}

// At least one coefficient is kept, so that back() in Differentiate and the leading term in
// Degree() exist.
TPolynomialD::TPolynomialD(TDoubleArray coefficients) : m_coef(std::move(coefficients)) {
    if (m_coef.empty())
        m_coef.push_back(0.0);
}

TPolynomialD TPolynomialD::CreateDegree(int n) {
    return TPolynomialD(TDoubleArray(n + 1, 0.0));
}

void TPolynomialD::growTo(std::size_t length) {
    if (m_coef.size() < length)
        m_coef.resize(length, 0.0);
}

void TPolynomialD::SetCoef(int i, double value) {
    growTo(std::size_t(i) + 1);
    m_coef[i] = value;
}

// Reads outside the array give zero, which lets polynomials of different lengths be combined.
double TPolynomialD::GetCoef(int i) const {
    return i >= 0 && std::size_t(i) < m_coef.size() ? m_coef[i] : 0.0;
}

int TPolynomialD::Degree() const {
    for (int i = int(m_coef.size()) - 1; i > 0; --i)
        if (m_coef[i] != 0)
            return i;
    return 0;
}

// Never shortens the array; places beyond the length of p are filled with zeros.
void TPolynomialD::Assign(const TPolynomialD& p) {
    growTo(p.m_coef.size());
    for (std::size_t i = 0; i < m_coef.size(); ++i)
        m_coef[i] = p.GetCoef(int(i));
}

void TPolynomialD::Negate() {
    for (double& c : m_coef)
        c = -c;
}

void TPolynomialD::Scale(double x) {
    for (double& c : m_coef)
        c *= x;
}

void TPolynomialD::DivideBy(double x) {
    for (double& c : m_coef)
        c /= x;
}

void TPolynomialD::Add(const TPolynomialD& p) {
    growTo(p.m_coef.size());
    for (std::size_t i = 0; i < p.m_coef.size(); ++i)
        m_coef[i] += p.m_coef[i];
}

void TPolynomialD::Subtract(const TPolynomialD& p) {
    growTo(p.m_coef.size());
    for (std::size_t i = 0; i < p.m_coef.size(); ++i)
        m_coef[i] -= p.m_coef[i];
}

// Sums into a separate array in extended precision, so p may be this same polynomial and rounding
// to double happens once.
void TPolynomialD::Multiply(const TPolynomialD& p) {
    const int da = Degree(), db = p.Degree();
    std::vector<Extended> product(da + db + 1, 0);
    for (int i = 0; i <= da; ++i)
        for (int j = 0; j <= db; ++j)
            product[i + j] += Extended(m_coef[i]) * p.GetCoef(j);
    m_coef.assign(std::max(m_coef.size(), product.size()), 0.0);
    for (std::size_t i = 0; i < product.size(); ++i)
        m_coef[i] = double(product[i]);
}

// Long division that leaves the quotient in this object. For x^2 + 3x + 5 by x + 1, the first step
// gives 1 and leaves 2x + 5, the second gives 2 and leaves 3: quotient x + 2, remainder 3. A
// divisor of higher degree gives quotient zero.
void TPolynomialD::Divide(const TPolynomialD& divisor, TPolynomialD& remainder) {
    const int n = Degree(), d = divisor.Degree();
    const double lead = divisor.GetCoef(d);
    if (lead == 0)
        throw MathError(kDivisionByZero);
    std::vector<Extended> rest(m_coef.begin(), m_coef.end());
    rest.resize(std::max<std::size_t>(rest.size(), n + 1), 0);
    TDoubleArray quotient(m_coef.size(), 0.0);
    for (int k = n - d; k >= 0; --k) {
        const Extended q = rest[d + k] / lead;
        quotient[k] = double(q);
        for (int j = 0; j < d; ++j)
            rest[j + k] -= q * divisor.GetCoef(j);
        rest[d + k] = 0;
    }
    remainder.m_coef.assign(std::max<std::size_t>(d, 1), 0.0);
    for (int j = 0; j < int(remainder.m_coef.size()) && j < int(rest.size()); ++j)
        remainder.m_coef[j] = double(rest[j]);
    m_coef = std::move(quotient);
}

void TPolynomialD::Differentiate() {
    // Works in place because each step reads the place above the one it writes: 1, 2, 3 becomes 2,
    // 6 and a final 0.
    for (std::size_t i = 0; i + 1 < m_coef.size(); ++i)
        m_coef[i] = double(i + 1) * m_coef[i + 1];
    m_coef.back() = 0.0;
}

Extended TPolynomialD::Evaluate(Extended x) const {
    Extended sum = 0;
    for (int i = 0, n = Degree(); i <= n; ++i)
        sum += m_coef[i] * intPower(x, i);
    return sum;
}

Extended TPolynomialD::EvaluateDerivative(Extended x) const {
    Extended sum = 0;
    for (int i = 0, n = Degree(); i < n; ++i)
        sum += Extended(i + 1) * m_coef[i + 1] * intPower(x, i);
    return sum;
}

// Builds P, P' and then each negated remainder until one is zero. x^2 - 1 gives x^2 - 1, 2x, 1. A
// constant leaves the list empty, which both counting methods turn into zero roots.
void TPolynomialD::SturmSequence(std::vector<TPolynomialD>& list) const {
    list.clear();
    if (Degree() < 1)
        return;
    TPolynomialD previous(*this);
    TPolynomialD current(*this);
    current.Differentiate();
    list.push_back(previous);
    while (current.GetCoef(current.Degree()) != 0) {
        list.push_back(current);
        TPolynomialD remainder;
        // Measured before Divide, which overwrites previous with the quotient.
        const double scale = maxAbsCoefficient(previous);
        previous.Divide(current, remainder);
        remainder.Negate();
        // What is left of an exact division (a repeated root) is rounding, not a remainder.
        if (maxAbsCoefficient(remainder) <= kSturmZero * scale)
            remainder = TPolynomialD();
        previous = current;
        current = remainder;
    }
}

// Counts distinct real roots between lo and hi, with lo the smaller. For x^2 - 1 from -2 to 2 the
// signs are +, -, + and +, +, +, so 2 - 0 = 2 roots.
int TPolynomialD::CountRoots(const std::vector<TPolynomialD>& list, Extended lo, Extended hi) {
    std::vector<int> atLo, atHi;
    for (const TPolynomialD& p : list) {
        atLo.push_back(sign(p.Evaluate(lo)));
        atHi.push_back(sign(p.Evaluate(hi)));
    }
    return signChanges(atLo) - signChanges(atHi);
}

int TPolynomialD::CountRealRoots(const std::vector<TPolynomialD>& list) {
    std::vector<int> atMinus, atPlus;
    for (const TPolynomialD& p : list) {
        // Far out the leading term decides the sign, and an odd degree flips it on the negative
        // side.
        const int d = p.Degree();
        const int s = sign(p.GetCoef(d));
        atPlus.push_back(s);
        atMinus.push_back(d % 2 ? -s : s);
    }
    return signChanges(atMinus) - signChanges(atPlus);
}

// The roots come in the order they are found, not sorted. digits matters only above degree four.
void TPolynomialD::Roots(TExtArray& roots, std::uint8_t digits) const {
    roots.clear();
    if (Degree() <= 4) {
        solveUpToQuartic(*this, roots);
        return;
    }
    const Extended tol = std::pow(Extended(10), -Extended(digits));
    TPolynomialD rest(*this);
    while (rest.Degree() > 4) {
        Complex z(0, 0);
        // A zero constant term means that 0 is a root, so the search is skipped and x itself is
        // divided out.
        if (rest.GetCoef(0) != 0)
            z = newtonRoot(rest, tol);
        TPolynomialD factor, remainder;
        // With zero as first argument the test is absolute: an imaginary part up to tol counts as
        // real.
        if (WithinTolerance(tol, 0, z.imag())) {
            AddRoot(roots, z.real(), tol);
            factor = TPolynomialD({double(-z.real()), 1.0});
        } else {
            // A complex root comes with its conjugate, and both leave together as a real quadratic
            // without being reported: 1 + 2i gives x^2 - 2x + 5.
            factor = TPolynomialD({double(std::norm(z)), double(-2 * z.real()), 1.0});
        }
        // The quotient replaces rest, so the degree drops by one or two each round and the loop
        // ends at three or four.
        rest.Divide(factor, remainder);
    }
    TExtArray last;
    solveUpToQuartic(rest, last);
    // Merged by the same tolerance, since a repeated root may turn up both in the loop and in the
    // final formula.
    for (Extended root : last)
        AddRoot(roots, root, tol);
}

}  // namespace kdv::carto
