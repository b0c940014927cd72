/*
 * Turns a filter text into a tree of conditions once, then tests record after record against that
 * tree. The text is cut into tokens, a recursive-descent parser builds the nodes, and evaluation
 * walks them, asking the caller's function for a field's value only when a condition needs it.
 * Syntax errors therefore surface on construction, while a field name is not looked up until a
 * record is tested. Once built, the tree is only read, so the same filter can be matched
 * repeatedly with different records or a different text case.
 */
#include "platform/data/FilterExpression.h"

#include <QRegularExpression>
#include <vector>

#include "platform/data/DataSetError.h"
#include "platform/data/Values.h"

namespace kdv::data {

namespace {

// Keywords such as "and", "like" or "null" have no kind of their own: they arrive as Name, and the
// parser tells them apart by position with isWord().
enum class Tok { End, Name, Text, Number, Op, LParen, RParen, Comma };

struct Token {
    Tok kind = Tok::End;
    QString text;
};

// Declared [[noreturn]], so callers can end a branch with it and need no value to return
// afterwards.
[[noreturn]] void badFilter(const QString& text) {
    throw DataSetError(QStringLiteral("Expressão de filtro inválida: %1").arg(text));
}

// Cuts the whole text before any parsing. Each branch must move i past what it read, or the loop
// would not end; a character that starts no token is rejected.
std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> out;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'')) {
            QString value;
            ++i;
            for (;;) {
                // The text ended inside a quoted literal, so there is no closing quote to find.
                if (i >= n)
                    badFilter(s);
                if (s[i] == QLatin1Char('\'')) {
                    // Two quotes in a row stand for one quote inside the literal: 'it''s' becomes
                    // the text it's, and reading goes on. A single quote ends it.
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += s[i++];
            }
            out.push_back({Tok::Text, value});
        } else if (c == QLatin1Char('[')) {
            // Brackets allow names with spaces or punctuation: [Unit Price] gives the name Unit
            // Price, without the brackets.
            const int close = s.indexOf(QLatin1Char(']'), i);
            if (close < 0)
                badFilter(s);
            out.push_back({Tok::Name, s.mid(i + 1, close - i - 1)});
            i = close + 1;
        } else if (c.isDigit() || (c == QLatin1Char('-') && i + 1 < n && s[i + 1].isDigit())) {
            int j = i + 1;
            // The decimal mark is a point, since a comma separates the items of an IN list. A run
            // such as "1.2.3" is accepted here and fails later, when the parser converts it.
            while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.')))
                ++j;
            out.push_back({Tok::Number, s.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i + 1;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
                ++j;
            out.push_back({Tok::Name, s.mid(i, j - i)});
            i = j;
        } else if (c == QLatin1Char('(')) {
            out.push_back({Tok::LParen, QStringLiteral("(")});
            ++i;
        } else if (c == QLatin1Char(')')) {
            out.push_back({Tok::RParen, QStringLiteral(")")});
            ++i;
        } else if (c == QLatin1Char(',')) {
            out.push_back({Tok::Comma, QStringLiteral(",")});
            ++i;
        } else {
            // The two-character operators come first, otherwise "<=" would be read as "<" followed
            // by a stray "=".
            static const QStringList ops = {QStringLiteral("<>"), QStringLiteral("<="),
                                            QStringLiteral(">="), QStringLiteral("="),
                                            QStringLiteral("<"),  QStringLiteral(">")};
            bool found = false;
            for (const QString& op : ops)
                if (s.mid(i, op.size()) == op) {
                    out.push_back({Tok::Op, op});
                    i += int(op.size());
                    found = true;
                    break;
                }
            if (!found)
                badFilter(s);
        }
    }
    // The closing End token lets the parser look at the next token without checking bounds.
    out.push_back({Tok::End, {}});
    return out;
}

// Only Name tokens can match, so a quoted 'and' stays a plain text and never acts as a keyword.
bool isWord(const Token& t, const char* word) {
    return t.kind == Tok::Name && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Translates a LIKE pattern to an anchored regular expression: "%" and "*" match any run of
// characters, "_" exactly one, and the rest is escaped to stand for itself. For example, "A_%"
// becomes "^A..*$", which matches "AB" but not "A". The dot also matches line breaks, so texts of
// several lines can match.
QRegularExpression likePattern(const QString& pattern, Qt::CaseSensitivity textCase) {
    QString rx = QStringLiteral("^");
    for (const QChar c : pattern) {
        if (c == QLatin1Char('%') || c == QLatin1Char('*'))
            rx += QStringLiteral(".*");
        else if (c == QLatin1Char('_'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    rx += QLatin1Char('$');
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (textCase == Qt::CaseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(rx, options);
}

}  // namespace

// One node of the parsed filter. The kind decides which members count: name for Field, literal for
// Literal, op for Compare, negate for IsNull, Like and In, and children for the others' terms or
// operands.
struct FilterExpression::Node {
    // And and Or hold every term of a chain ("a and b and c"), so a long chain is no deeper than
    // one term.
    enum Kind { And, Or, Not, Compare, IsNull, Like, In, Field, Literal } kind;
    QString op;  // comparison operator
    QString name;
    QVariant literal;
    // Set by IS NOT NULL, NOT LIKE and NOT IN. A NOT in front of a condition makes a Not node
    // instead.
    bool negate = false;
    std::vector<std::unique_ptr<Node>> children;

    // Reads a Field or Literal node, the two kinds parseOperand() produces; other kinds are tested
    // with eval().
    QVariant operand(const std::function<QVariant(const QString&)>& values) const {
        return kind == Field ? values(name) : literal;
    }

    bool eval(const std::function<QVariant(const QString&)>& values,
              Qt::CaseSensitivity textCase) const {
        switch (kind) {
            case And:
                // Stops at the first false term, so fields named in later terms are not read for
                // that record.
                for (const auto& child : children)
                    if (!child->eval(values, textCase))
                        return false;
                return true;
            case Or:
                for (const auto& child : children)
                    if (child->eval(values, textCase))
                        return true;
                return false;
            case Not:
                // The logic has two values only: a comparison that is false because its sides have
                // no order becomes true under NOT.
                return !children[0]->eval(values, textCase);
            case IsNull:
                // Comparing with negate by "!=" flips the result when negate is set; Like and In
                // use the same device.
                return children[0]->operand(values).isNull() != negate;
            case Like: {
                const QVariant v = children[0]->operand(values);
                const QVariant p = children[1]->operand(values);
                // A null on either side fails both LIKE and NOT LIKE, which is why this test comes
                // before negate is applied.
                if (v.isNull() || p.isNull())
                    return false;
                return likePattern(p.toString(), textCase).match(v.toString()).hasMatch() != negate;
            }
            case In: {
                const QVariant v = children[0]->operand(values);
                bool found = false;
                // The first child is the value looked for, and the list starts at index 1. The
                // search ends at the first equal item.
                for (size_t i = 1; i < children.size() && !found; ++i)
                    found = compareValues(v, children[i]->operand(values), textCase) == 0;
                return found != negate;
            }
            case Compare: {
                const auto c = compareValues(children[0]->operand(values),
                                             children[1]->operand(values), textCase);
                // No result means the two values cannot be ordered; the condition then fails for
                // every operator, "<>" included.
                if (!c)
                    return false;
                if (op == QLatin1String("="))
                    return *c == 0;
                if (op == QLatin1String("<>"))
                    return *c != 0;
                if (op == QLatin1String("<"))
                    return *c < 0;
                if (op == QLatin1String("<="))
                    return *c <= 0;
                if (op == QLatin1String(">"))
                    return *c > 0;
                // Only ">=" is left, as the tokenizer lets through no operator beyond the six
                // listed there.
                return *c >= 0;
            }
            case Field:
            case Literal:
                break;
        }
        // Reached only for a bare operand, which the parser never places where a condition is
        // evaluated.
        return false;
    }
};

namespace {

using NodePtr = std::unique_ptr<FilterExpression::Node>;
using Node = FilterExpression::Node;

// Recursive descent, from the loosest binding to the tightest: OR, AND, NOT or parentheses, then a
// single condition. "a = 1 or b = 2 and c = 3" thus becomes an Or of the first comparison and an
// And of the other two.
class Parser {
public:
    Parser(const QString& text) : text_(text), tokens_(tokenize(text)) {}

    NodePtr parse() {
        NodePtr n = parseOr();
        // Whatever remains after a complete expression is an error, as in "a = 1 b = 2".
        if (peek().kind != Tok::End)
            badFilter(text_);
        return n;
    }

private:
    const Token& peek() const { return tokens_[pos_]; }
    // Taking the End token moves past the vector, so a caller that may take it must throw at once
    // when the token is not what it needs.
    Token take() { return tokens_[pos_++]; }
    void expect(Tok kind) {
        if (take().kind != kind)
            badFilter(text_);
    }

    static NodePtr make(Node::Kind kind) {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        return n;
    }
    static NodePtr join(Node::Kind kind, NodePtr a, NodePtr b) {
        NodePtr n = make(kind);
        n->children.push_back(std::move(a));
        n->children.push_back(std::move(b));
        return n;
    }
    // The terms of a chain joined by `word`, each read by `term`.
    template <class Term>
    NodePtr chain(Node::Kind kind, const char* word, Term term) {
        // A lone term is returned as it is, without an And or Or node around it; the node is made
        // only once the joining word is seen.
        NodePtr first = (this->*term)();
        if (!isWord(peek(), word))
            return first;
        NodePtr n = make(kind);
        n->children.push_back(std::move(first));
        while (isWord(peek(), word)) {
            take();
            n->children.push_back((this->*term)());
        }
        return n;
    }

    NodePtr parseOr() { return chain(Node::Or, "or", &Parser::parseAnd); }
    NodePtr parseAnd() { return chain(Node::And, "and", &Parser::parseNot); }
    // Each "not" and "(" is a level of the parse and of the evaluation: the depth is bounded so a
    // filter text can never exhaust the stack.
    NodePtr parseNot() {
        const bool not_ = isWord(peek(), "not");
        if (!not_ && peek().kind != Tok::LParen)
            return parseCondition();
        // Counts levels open at the same time, not their total: "(a = 1) and (b = 2)" reaches only
        // 1. The 257th open level is refused before it recurses further.
        if (++depth_ > kMaxNesting)
            throw DataSetError(
                QStringLiteral("Expressão de filtro com mais de %1 níveis de parênteses ou NOT.")
                    .arg(kMaxNesting));
        take();
        NodePtr n;
        if (not_) {
            n = make(Node::Not);
            n->children.push_back(parseNot());
        } else {
            n = parseOr();
            expect(Tok::RParen);
        }
        // Not reached when an error is thrown, which does no harm because the parser is then
        // discarded.
        --depth_;
        return n;
    }
    NodePtr parseOperand() {
        const Token t = take();
        NodePtr n = make(Node::Literal);
        switch (t.kind) {
            case Tok::Text:
                n->literal = t.text;
                return n;
            case Tok::Number: {
                bool ok = false;
                // A point selects a double and its absence a 64-bit integer: "10.5" is floating,
                // "10" is whole. A whole number too large for 64 bits clears ok and is rejected.
                n->literal = t.text.contains(QLatin1Char('.')) ? QVariant(t.text.toDouble(&ok))
                                                               : QVariant(t.text.toLongLong(&ok));
                if (!ok)
                    badFilter(text_);
                return n;
            }
            case Tok::Name:
                // The literal of a fresh node is already a null QVariant, so nothing has to be
                // set.
                if (isWord(t, "null"))
                    return n;
                if (isWord(t, "true") || isWord(t, "false")) {
                    n->literal = isWord(t, "true");
                    return n;
                }
                n->kind = Node::Field;
                n->name = t.text;
                return n;
            default:
                badFilter(text_);
        }
    }
    // Reads one operand, then lets the next word choose the form: IS, LIKE, IN or a comparison
    // operator. Either side may be a field or a literal.
    NodePtr parseCondition() {
        NodePtr left = parseOperand();
        if (isWord(peek(), "is")) {
            take();
            NodePtr n = make(Node::IsNull);
            if (isWord(peek(), "not")) {
                take();
                n->negate = true;
            }
            if (!isWord(take(), "null"))
                badFilter(text_);
            n->children.push_back(std::move(left));
            return n;
        }
        bool negate = false;
        if (isWord(peek(), "not")) {
            take();
            negate = true;
        }
        if (isWord(peek(), "like")) {
            take();
            NodePtr n = join(Node::Like, std::move(left), parseOperand());
            n->negate = negate;
            return n;
        }
        if (isWord(peek(), "in")) {
            take();
            expect(Tok::LParen);
            NodePtr n = make(Node::In);
            n->negate = negate;
            n->children.push_back(std::move(left));
            do {
                n->children.push_back(parseOperand());
            } while (peek().kind == Tok::Comma && (take(), true));
            expect(Tok::RParen);
            return n;
        }
        // After an operand, NOT may only introduce LIKE or IN, and a field alone is no condition:
        // a Boolean field has to be written as "ACTIVE = true".
        if (negate || peek().kind != Tok::Op)
            badFilter(text_);
        NodePtr n = make(Node::Compare);
        n->op = take().text;
        n->children.push_back(std::move(left));
        n->children.push_back(parseOperand());
        return n;
    }

    static constexpr int kMaxNesting = 256;

    QString text_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace

// The parser lives only for this call and hands over the tree. If it throws, no filter object
// comes into being, so root_ is set in every constructed one.
FilterExpression::FilterExpression(const QString& text) : root_(Parser(text).parse()) {}

// Defined here because destroying the unique_ptr needs the complete Node, which the header only
// declares.
FilterExpression::~FilterExpression() = default;

bool FilterExpression::matches(const std::function<QVariant(const QString&)>& values,
                               Qt::CaseSensitivity textCase) const {
    return root_->eval(values, textCase);
}

}  // namespace kdv::data
