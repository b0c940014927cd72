#pragma once
// An exact amount of money: a signed 64-bit count of ten-thousandths, the scale of the database
// server's money type. Sums, differences and products by whole numbers are exact; a product or
// quotient of two amounts is rounded to four decimals, and every rounding goes half away from
// zero. A result beyond the range raises DecimalError, never wraps.
//
//   Decimal a = Decimal::parse("1.234,56");             // the operator's form
//   Decimal b = Decimal::parseEngine("0.1000");         // the engines' form
//   (a + b).format(",0.00");                            // "1.234,66"
//   Decimal::parse("2,675").rounded(2).toText();        // "2,68"

#include <QMetaType>
#include <QString>
#include <compare>
#include <limits>
#include <stdexcept>

namespace kdv::base {

// A text that is no amount, or a result beyond the range; message() is for the operator.
class DecimalError : public std::runtime_error {
public:
    explicit DecimalError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

class Decimal {
public:
    static constexpr qint64 kScale = 10000;  // four decimals

    constexpr Decimal() = default;
    static constexpr Decimal fromRaw(qint64 tenThousandths) { return Decimal(tenThousandths); }
    static Decimal fromInt(qint64 whole);
    static constexpr Decimal max() { return Decimal(std::numeric_limits<qint64>::max()); }
    static constexpr Decimal min() { return Decimal(std::numeric_limits<qint64>::min()); }

    // The operator's text: optional "-", digits with "." grouping thousands (in groups of
    // three) or none, and up to four decimals after ","; blanks around are ignored. Anything
    // else raises DecimalError.
    static Decimal parse(const QString& text);
    // The engines' text: optional "-", digits, and up to four decimals after "." (trailing
    // zeros beyond the fourth decimal are accepted).
    static Decimal parseEngine(const QString& text);

    constexpr qint64 raw() const { return raw_; }
    bool isZero() const { return raw_ == 0; }
    bool isNegative() const { return raw_ < 0; }

    Decimal operator-() const;
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal operator*(qint64 whole) const;
    // Rounded to four decimals.
    Decimal operator*(const Decimal& other) const;
    Decimal operator/(const Decimal& other) const;  // by zero raises
    constexpr auto operator<=>(const Decimal&) const = default;

    // Rounded to that many decimals (0 to 4), half away from zero.
    Decimal rounded(int decimals) const;
    // The value as a double, for display computations only.
    double toDouble() const { return double(raw_) / kScale; }

    // The Brazilian form with "." grouping thousands and at least two decimals, as many as the
    // value has: "1.234,5678", "-0,50".
    QString toText() const;
    // The engines' form: "1234.5678", "-0.5", "0".
    QString toEngineText() const;
    // At least `decimals` decimals after `mark`, as many as the value has, and `thousands`
    // between groups of three digits (none when 0): toText(3, u',', u'.') gives "1.234,500".
    QString toText(int decimals, char16_t mark, char16_t thousands) const;
    // Formatted by a display mask: ",0.00" and "R$ ##,###,##0.00" (decimal point "."), or
    // "#.###.##0,00" (written with the Brazilian separators); text before the first digit
    // placeholder is kept; the output groups thousands by "." when the mask groups and writes
    // "," before the decimals; the value is rounded to the mask's decimals.
    QString format(const QString& mask) const;

private:
    explicit constexpr Decimal(qint64 raw) : raw_(raw) {}
    qint64 raw_ = 0;
};

}  // namespace kdv::base

Q_DECLARE_METATYPE(kdv::base::Decimal)

namespace kdv::base {
// Registers QVariant conversions of Decimal to and from QString (engine text) and to double.
// Idempotent; called by the data layers before they hand out Decimal values.
void registerDecimalType();
}  // namespace kdv::base
