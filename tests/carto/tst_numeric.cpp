/*
 * Checks polynomial arithmetic, root finding, root counting and Simpson integration against
 * answers that can be worked out by hand. Small helpers build polynomials from coefficients or
 * from chosen roots, and small function objects give the integrator integrands that are exact,
 * zero, never settling or cut short by an exception. A slot ending in _data fills a table, and Qt
 * Test runs the slot of the same name once per row, so column names and types must match between
 * the two. The slots share no state, and their order does not matter.
 */
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "carto/core/Errors.h"
#include "carto/core/Numeric.h"

using namespace kdv::carto;

namespace {

// Coefficients from the constant up.
TPolynomialD poly(std::initializer_list<double> c) {
    return TPolynomialD(TDoubleArray(c));
}

// Starts from the constant 1 and multiplies by (x - r) for each root, so the leading coefficient
// is 1 and a root listed twice is a double root: {2, 2, -1} gives x^3 - 3x^2 + 4.
TPolynomialD fromRoots(std::initializer_list<double> roots) {
    TPolynomialD p = poly({1});
    for (double r : roots)
        p.Multiply(poly({-r, 1}));
    return p;
}

// Multiply works in place, so the first factor is taken by value and the caller's polynomial stays
// as it was.
TPolynomialD times(TPolynomialD a, const TPolynomialD& b) {
    a.Multiply(b);
    return a;
}

// f(x) = (x^3, 1 - x): integrable exactly by Simpson's rule.
class Cubic : public TExtToExtnFn {
public:
    int Dimension() const override { return 2; }
    void Evaluate(Extended x, TExtArray& r) const override {
        r.resize(2);
        r[0] = x * x * x;
        r[1] = 1 - x;
    }
};

class Sine : public TExtToExtnFn {
public:
    int Dimension() const override { return 1; }
    void Evaluate(Extended x, TExtArray& r) const override { r.assign(1, std::sin(x)); }
};

// Its integral is exactly 0, the case for which failures() expects a MathError.
class Zero : public TExtToExtnFn {
public:
    int Dimension() const override { return 1; }
    void Evaluate(Extended, TExtArray& r) const override { r.assign(1, 0); }
};

// Records where it is asked and stops the integration at the first node.
class FirstNode : public TExtToExtnFn {
public:
    // Carries the node out of the sum by exception, so a test over 2^32 intervals ends after one
    // evaluation.
    struct Stop {
        Extended x;
    };
    int Dimension() const override { return 1; }
    void Evaluate(Extended x, TExtArray&) const override { throw Stop{x}; }
};

// A different value wherever it is asked: the rule never settles.
class Restless : public TExtToExtnFn {
public:
    int Dimension() const override { return 1; }
    void Evaluate(Extended x, TExtArray& r) const override {
        r.assign(1, 1 + 0.5L * std::sin(1e6L * x));
    }
};

// Overrides Evaluate alone, so a call to EvaluateDerivative reaches the base class.
class Bare : public TExtToExtFn {
public:
    Extended Evaluate(Extended x) const override { return x; }
};

}  // namespace

// Lets test columns carry the type. The macro specialises a Qt template, so it has to stand at
// global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(TPolynomialD)

class TestNumeric : public QObject {
    Q_OBJECT
private slots:
    // The expected lists hold each real root once, whatever its multiplicity, and may be in any
    // order because roots() sorts both sides.
    void roots_data() {
        QTest::addColumn<TPolynomialD>("p");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("double root") << poly({1, -2, 1}) << QList<double>{1};
        QTest::newRow("no real root") << poly({1, 0, 1}) << QList<double>{};
        QTest::newRow("linear") << poly({3, 2}) << QList<double>{-1.5};
        QTest::newRow("constant") << poly({5}) << QList<double>{};
        QTest::newRow("three real")
            << poly({0, -3, 0, 1}) << QList<double>{0, std::sqrt(3.0), -std::sqrt(3.0)};
        QTest::newRow("one real") << poly({-1, 0, 0, 1}) << QList<double>{1};
        QTest::newRow("cubic double") << fromRoots({2, 2, -1}) << QList<double>{2, -1};
        // The row above mirrored in x: x^3 + 3x^2 - 4 instead of x^3 - 3x^2 + 4, so the double
        // root changes sign.
        QTest::newRow("cubic double, E below 0") << fromRoots({-2, -2, 1}) << QList<double>{-2, 1};
        QTest::newRow("quartic") << fromRoots({1, 2, 3, 4}) << QList<double>{1, 2, 3, 4};
        // x^4 + x^2 - 2x = x (x - 1)(x^2 + x + 2). The last factor has discriminant 1 - 8 = -7 and
        // adds no real root.
        QTest::newRow("quartic r=0") << poly({0, -2, 1, 0, 1}) << QList<double>{0, 1};
        QTest::newRow("quartic none") << poly({1, 0, 0, 0, 1}) << QList<double>{};
        QTest::newRow("quintic") << fromRoots({1, 2, 3, 4, 5}) << QList<double>{1, 2, 3, 4, 5};
        // x^5 - x = x (x - 1)(x + 1)(x^2 + 1), so three of the five roots are real.
        QTest::newRow("quintic complex pair")
            << poly({0, -1, 0, 0, 0, 1}) << QList<double>{0, 1, -1};
        QTest::newRow("sextic") << fromRoots({-3, -1, 0.5, 2, 7, 10})
                                << QList<double>{-3, -1, 0.5, 2, 7, 10};
        // This is x^2 - 4 stored with five coefficients. The zeros on top must not make it count
        // as a quartic.
        QTest::newRow("high zero coefficients")
            << TPolynomialD(TDoubleArray{-4, 0, 1, 0, 0}) << QList<double>{2, -2};
    }
    void roots() {
        QFETCH(TPolynomialD, p);
        QFETCH(QList<double>, expected);
        TExtArray found;
        p.Roots(found, 16);
        QList<double> got;
        for (Extended r : found)
            got << double(r);
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        // A failed QCOMPARE leaves the slot, so the loop below cannot index past the end of the
        // shorter list.
        QCOMPARE(got.size(), expected.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            QVERIFY2(std::fabs(got[i] - expected[i]) < 1e-7,
                     qPrintable(QString("%1 vs %2").arg(got[i]).arg(expected[i])));
    }

    // The range is half open: a root at lo is left out and one at hi is counted. The last column
    // is the count over the whole real line, and both counts take a multiple root once.
    void sturmCounts_data() {
        QTest::addColumn<TPolynomialD>("p");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<int>("inRange");
        QTest::addColumn<int>("real");
        QTest::newRow("x^4-1") << poly({-1, 0, 0, 0, 1}) << -2.0 << 2.0 << 2 << 2;
        QTest::newRow("x^2-0.25 on (0,1]") << poly({-0.25, 0, 1}) << 0.0 << 1.0 << 1 << 2;
        QTest::newRow("root at hi counts") << poly({-1, 1}) << 0.0 << 1.0 << 1 << 1;
        QTest::newRow("root at lo does not") << poly({-1, 1}) << 1.0 << 2.0 << 0 << 1;
        // (x - 1)^2 (x - 3): the double root at 1 counts once in (0, 2], and 3 brings the total to
        // 2.
        QTest::newRow("double root once") << fromRoots({1, 1, 3}) << 0.0 << 2.0 << 1 << 2;
        QTest::newRow("x^2+1") << poly({1, 0, 1}) << -10.0 << 10.0 << 0 << 0;
        QTest::newRow("quintic") << fromRoots({1, 2, 3, 4, 5}) << 1.5 << 4.5 << 3 << 5;
    }
    void sturmCounts() {
        QFETCH(TPolynomialD, p);
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(int, inRange);
        QFETCH(int, real);
        // One sequence serves both counts, and it has to be built before either is asked for.
        std::vector<TPolynomialD> seq;
        p.SturmSequence(seq);
        QCOMPARE(TPolynomialD::CountRoots(seq, lo, hi), inRange);
        QCOMPARE(TPolynomialD::CountRealRoots(seq), real);
    }

    void arithmetic() {
        // A polynomial of zeros has degree 0, however many coefficients it stores.
        QCOMPARE(poly({0, 0, 0}).Degree(), 0);
        QCOMPARE(TPolynomialD::CreateDegree(3).Coefficients().size(), std::size_t(4));

        // (x^3 - 2x + 5) / (x - 1) = x^2 + x - 1, remainder 4
        TPolynomialD q = poly({5, -2, 0, 1}), r;
        // The quotient replaces q and the remainder goes to r. The remainder on division by x - 1
        // equals the value at 1: 1 - 2 + 5 = 4.
        q.Divide(poly({-1, 1}), r);
        QCOMPARE(q.Degree(), 2);
        QCOMPARE(q.GetCoef(0), -1.0);
        QCOMPARE(q.GetCoef(1), 1.0);
        QCOMPARE(q.GetCoef(2), 1.0);
        QCOMPARE(r.Degree(), 0);
        QCOMPARE(r.GetCoef(0), 4.0);

        TPolynomialD m = poly({1, 1});
        m.Multiply(poly({-1, 1}));  // x^2 - 1
        QCOMPARE(m.Coefficients(), (TDoubleArray{-1, 0, 1}));
        m.Differentiate();
        // The derivative 2x keeps the three stored coefficients, with 0 in the top place.
        QCOMPARE(m.Coefficients(), (TDoubleArray{0, 2, 0}));
        QCOMPARE(double(poly({1, 2, 3}).Evaluate(2)), 17.0);
        QCOMPARE(double(poly({1, 2, 3}).EvaluateDerivative(2)), 14.0);

        TPolynomialD s = poly({1});
        s.SetCoef(3, 2);  // grows with zeros
        QCOMPARE(s.Coefficients(), (TDoubleArray{1, 0, 0, 2}));
        // Reading past the stored coefficients gives 0 instead of an error.
        QCOMPARE(s.GetCoef(10), 0.0);
        TPolynomialD a = poly({9, 9, 9, 9});
        a.Assign(poly({1, 2}));
        // Assign keeps the four places of the target and fills those the source lacks with 0, so
        // no old 9 survives.
        QCOMPARE(a.Coefficients(), (TDoubleArray{1, 2, 0, 0}));
    }

    void failures() {
        TPolynomialD p = poly({1, 1}), r;
        try {
            // The divisor has two stored coefficients, both 0, so the error has to come from their
            // values and not from an empty array.
            p.Divide(poly({0, 0}), r);
            QFAIL("no error");
        } catch (const MathError& e) {
            QCOMPARE(QString(e.what()), QString("Division by zero"));
        }
        Bare bare;
        try {
            bare.EvaluateDerivative(1);
            QFAIL("no error");
        } catch (const NotImplementedError& e) {
            QCOMPARE(QString(e.what()), QString("Method not implemented"));
        }
        TExtArray result;
        bool converged = true;
        QVERIFY_THROWS_EXCEPTION(
            MathError, IntegrateSimpson(Zero(), true, true, result, 32, 16, converged, 0, 1));
    }

    void simpson() {
        TExtArray result;
        bool converged = false;
        // Simpson's rule is exact up to degree three, so refining changes nothing and one round is
        // enough.
        const int rounds = IntegrateSimpson(Cubic(), true, true, result, 32, 16, converged, 0, 1);
        QCOMPARE(rounds, 1);
        QVERIFY(converged);
        // The margin is finer than the spacing of doubles near 0.25, about 5.6e-17, so the
        // comparison stays in Extended with L literals.
        QVERIFY(std::fabs(result[0] - 0.25L) < 1e-18L);
        QVERIFY(std::fabs(result[1] - 0.5L) < 1e-18L);

        IntegrateSimpson(Sine(), true, true, result, 40, 12, converged, 0, 3.14159265358979323846L);
        QVERIFY(converged);
        QVERIFY(std::fabs(result[0] - 2) < 1e-10L);
        // Too few rounds: a result, not converged.
        const int capped = IntegrateSimpson(Sine(), true, true, result, 2, 16, converged, 0, 3);
        QCOMPARE(capped, 2);
        QVERIFY(!converged);

        // Past the rounds allowed: the last sum, not converged, no error.
        const int limited =
            IntegrateSimpson(Restless(), true, true, result, 12, 16, converged, 0, 1);
        QCOMPARE(limited, 12);
        QVERIFY(!converged);
        // The integrand stays between 0.5 and 1.5, and Simpson's weights are positive and add up
        // to the interval's length, here 1. Every such sum therefore lies in the same range.
        QVERIFY(result[0] > 0.5L && result[0] < 1.5L);

        // Interval counts beyond 32 bits: 2^32 intervals of [0, 2^32] put the first node at 1.
        const Extended span = 4294967296.0L;
        // No node of the interval is negative, so -1 left here would show that the function was
        // never called.
        Extended first = -1;
        try {
            // The cast comes before the shift because shifting a 32-bit int by 32 is undefined.
            // Both ends are included, yet the first node must be 1, so the inner nodes have to be
            // evaluated before the end at 0.
            SimpsonSum(std::int64_t(1) << 32, FirstNode(), 0, span, true, true);
        } catch (const FirstNode::Stop& stop) {
            first = stop.x;
        }
        QCOMPARE(double(first), 1.0);

        // Without the end points only the inner nodes count.
        const TExtArray inner = SimpsonSum(2, Cubic(), 0, 1, false, false);
        QVERIFY(std::fabs(inner[0] - (0.5L / 3) * 4 * 0.125L) < 1e-18L);
    }

    // The end values join the sum each with the weight h/3, only when asked for: x^3 and 1 - x
    // on [0, 1] with two intervals (h = 0.5), whose inner node alone gives 4 h/3 f(0.5).
    void simpsonEnds_data() {
        // At A the function is (0, 1) and at B it is (1, 0), so each end adds h/3 = 1/6 to just
        // one component: A lifts the line from 1/3 to 1/2, B the cube from 1/12 to 1/4. Swapped
        // flags would show.
        QTest::addColumn<bool>("includeA");
        QTest::addColumn<bool>("includeB");
        QTest::addColumn<double>("cube");
        QTest::addColumn<double>("line");
        QTest::newRow("inner node only") << false << false << 1.0 / 12 << 1.0 / 3;
        QTest::newRow("with A") << true << false << 1.0 / 12 << 0.5;
        QTest::newRow("with B") << false << true << 0.25 << 1.0 / 3;
        QTest::newRow("with both") << true << true << 0.25 << 0.5;
    }
    void simpsonEnds() {
        QFETCH(bool, includeA);
        QFETCH(bool, includeB);
        QFETCH(double, cube);
        QFETCH(double, line);
        const TExtArray sum = SimpsonSum(2, Cubic(), 0, 1, includeA, includeB);
        QCOMPARE(sum.size(), std::size_t(2));
        QVERIFY2(std::fabs(double(sum[0]) - cube) < 1e-15,
                 qPrintable(QString::number(double(sum[0]))));
        QVERIFY2(std::fabs(double(sum[1]) - line) < 1e-15,
                 qPrintable(QString::number(double(sum[1]))));
    }

    void helpers() {
        QVERIFY(WithinTolerance(1e-3L, 1000, 1000.5));
        QVERIFY(!WithinTolerance(1e-4L, 1000, 1000.5));
        QVERIFY(WithinTolerance(1e-3L, 0, 1e-4L));  // |B| when A is 0
        // Equal values pass even with a tolerance of 0.
        QVERIFY(WithinTolerance(0, 0, 0));
        // The difference is relative to A: 2 is 100% beyond 1, 1 is 50% short of 2.
        QVERIFY(!WithinTolerance(0.5L, 1, 2));
        // The relative difference is exactly 0.5, so the limit itself counts as within tolerance.
        QVERIFY(WithinTolerance(0.5L, 2, 1));
        TExtArray roots;
        AddRoot(roots, 1, 1e-6L);
        // Only 1e-9 away from the root 1, so it is dropped; 2 is then added, which leaves two
        // entries.
        AddRoot(roots, 1 + 1e-9L, 1e-6L);
        AddRoot(roots, 2, 1e-6L);
        QCOMPARE(roots.size(), std::size_t(2));
        // The real root of a negative number is wanted; std::pow with the exponent 1/3 would give
        // NaN.
        QCOMPARE(double(CubeRoot(-27)), -3.0);
        QCOMPARE(double(ExtArrayMaxAbs({-5, 3})), 5.0);
        TExtArray r;
        ExtArrayScale({1, -2}, r, 3);
        QCOMPARE(double(r[1]), -6.0);
    }

    // A root joins the list unless it lies within the relative tolerance of one already there,
    // measured against the new value: 1000.5 is 0.5 / 1000.5 = 4.9975e-4 from 1000.
    void addRootTolerance_data() {
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<int>("count");
        QTest::newRow("1e-3: the same root") << 1e-3 << 1;
        QTest::newRow("5e-4: just within") << 5e-4 << 1;
        // This row tells the two measures apart: against the new value 4.9975e-4 is within
        // 4.999e-4, while against the old one 0.5 / 1000 = 5e-4 would be beyond it.
        QTest::newRow("4.999e-4: within, not against the old root") << 4.999e-4 << 1;
        QTest::newRow("4.99e-4: just beyond") << 4.99e-4 << 2;
        QTest::newRow("1e-4: another root") << 1e-4 << 2;
    }
    void addRootTolerance() {
        QFETCH(double, tolerance);
        QFETCH(int, count);
        // The braces make a list holding the value 1000, not a thousand entries.
        TExtArray roots{1000};
        AddRoot(roots, 1000.5L, Extended(tolerance));
        QCOMPARE(int(roots.size()), count);
        // The root already there stays; a close newcomer neither replaces it nor is averaged with
        // it.
        QCOMPARE(double(roots.front()), 1000.0);
    }

    // The quartic's branches with its cubic term's shift (q and r both non-zero, a complex pair
    // beside two real roots, r and q both zero), and deflation above degree four: by a complex
    // pair found from a non-zero constant, and a root at 0 found twice and kept once.
    void higherDegreeRoots_data() {
        QTest::addColumn<TPolynomialD>("p");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("quartic, four real, q and r non-zero")
            << fromRoots({-3, 0.5, 1, 4}) << QList<double>{-3, 0.5, 1, 4};
        QTest::newRow("quartic, a complex pair")
            << times(fromRoots({1, 3}), poly({1, 0, 1})) << QList<double>{1, 3};
        // x^4 - x^2 = x^2 (x - 1)(x + 1), so the double root at 0 is expected once.
        QTest::newRow("quartic, r and q zero") << poly({0, 0, -1, 0, 1}) << QList<double>{-1, 0, 1};
        QTest::newRow("quintic, complex pair first")
            << times(fromRoots({1, 2, -3}), poly({1, 0, 1})) << QList<double>{1, 2, -3};
        // x^2 - 2x + 4 has discriminant 4 - 16 = -12, so it adds a complex pair with a non-zero
        // real part, unlike x^2 + 1.
        QTest::newRow("degree seven, two complex pairs")
            << times(times(fromRoots({1, -2, 0.5}), poly({1, 0, 1})), poly({4, -2, 1}))
            << QList<double>{1, -2, 0.5};
        QTest::newRow("root at 0 twice")
            << fromRoots({0, 0, 0, 1, 2, 3}) << QList<double>{0, 1, 2, 3};
    }
    // QFETCH inside roots() reads the row of the running slot, so the columns here must keep the
    // names and types used in roots_data().
    void higherDegreeRoots() { roots(); }
};

// Runs the slots without creating an application object. The class is defined in a .cpp file, so
// its moc output is included below.
QTEST_APPLESS_MAIN(TestNumeric)
#include "tst_numeric.moc"
