#pragma once
// A data set's filter text, parsed once: comparisons of fields with literals joined by AND, OR
// and NOT. Literals are tokens of their own, so a value can never change what the filter means.

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace kdv::data {

class FilterExpression {
public:
    // Parses the text; a text that is not a filter raises a data-set error.
    explicit FilterExpression(const QString& text);
    ~FilterExpression();

    // Whether a record passes; values reads a field of the record by name (raising a data-set
    // error for an unknown field).
    bool matches(const std::function<QVariant(const QString&)>& values,
                 Qt::CaseSensitivity textCase) const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
};

}  // namespace kdv::data
