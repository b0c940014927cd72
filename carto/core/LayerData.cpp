// The stored layer stack: one inner list per layer, last layer first, in the form's list syntax:
// ( ('cgfAS' True False False False False False 0 0) ... )

#include "carto/core/Errors.h"
#include "carto/core/LayerList.h"

#include <QLocale>

namespace kdv::carto {

namespace {

// Quotes inside the name are doubled, so a'b is written as 'a''b' and string() can tell them from
// the closing quote.
QString formString(const QString& s) {
    QString quoted = s;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString formBool(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// Writes the shortest digits that read back as the same double, so storing and reading a width
// does not shift it.
QString formFloat(double v) {
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

struct StoredLayer {
    QString Name;
    // In stored order: visible, selectable, editable, queryable, custom draw, zoom limited.
    // AutoLabel has no slot, so a layer read back starts with it off.
    bool Flags[6] = {};
    double Min = 0, Max = 0;
};

// Reads the whole text before anything changes.
class LayerDataReader {
public:
    explicit LayerDataReader(const QString& text) : m_text(text) {}

    std::vector<StoredLayer> read() {
        std::vector<StoredLayer> layers;
        expect(QLatin1Char('('));
        while (peek() != QLatin1Char(')')) {
            expect(QLatin1Char('('));
            StoredLayer l;
            l.Name = string();
            for (bool& f : l.Flags)
                f = boolean();
            l.Min = number();
            l.Max = number();
            expect(QLatin1Char(')'));
            layers.push_back(l);
        }
        expect(QLatin1Char(')'));
        skipSpace();
        // Anything but white space after the outer list is an error, not ignored.
        if (m_at < m_text.size())
            fail("end of text");
        return layers;
    }

private:
    [[noreturn]] void fail(const char* wanted) {
        // m_at counts from 0, the message from 1.
        throw CEError(QStringLiteral("Invalid LayerData at position %1: %2 expected")
                          .arg(m_at + 1)
                          .arg(QLatin1String(wanted))
                          .toStdString());
    }
    void skipSpace() {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
    }
    QChar peek() {
        skipSpace();
        if (m_at >= m_text.size())
            fail("')'");
        return m_text[m_at];
    }
    void expect(QChar c) {
        skipSpace();
        if (m_at >= m_text.size() || m_text[m_at] != c)
            fail(c == QLatin1Char('(') ? "'('" : "')'");
        ++m_at;
    }
    // Stops before a bracket or quote without consuming it, so "0)" yields "0" and leaves the
    // bracket for expect(). The result may be empty, which boolean() and number() reject.
    QString word() {
        skipSpace();
        const qsizetype from = m_at;
        while (m_at < m_text.size() && !m_text[m_at].isSpace() &&
               m_text[m_at] != QLatin1Char('(') && m_text[m_at] != QLatin1Char(')') &&
               m_text[m_at] != QLatin1Char('\''))
            ++m_at;
        return m_text.mid(from, m_at - from);
    }
    QString string() {
        skipSpace();
        if (m_at >= m_text.size() || m_text[m_at] != QLatin1Char('\''))
            fail("a quoted name");
        QString out;
        for (++m_at; m_at < m_text.size(); ++m_at) {
            if (m_text[m_at] == QLatin1Char('\'')) {
                // Two quotes in a row stand for one quote in the name; a single one ends it.
                if (m_at + 1 < m_text.size() && m_text[m_at + 1] == QLatin1Char('\'')) {
                    out += QLatin1Char('\'');
                    ++m_at;
                    continue;
                }
                ++m_at;
                return out;
            }
            out += m_text[m_at];
        }
        fail("a closing quote");
    }
    bool boolean() {
        const qsizetype from = m_at;
        const QString w = word();
        if (w.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (w.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        // Back to the start of the bad word, so the error names where it begins: in "( ('a' Maybe"
        // that is position 8, not the end of the word.
        m_at = from;
        skipSpace();
        fail("True or False");
    }
    double number() {
        const qsizetype from = m_at;
        bool ok = false;
        const double v = word().toDouble(&ok);
        if (!ok) {
            m_at = from;
            skipSpace();
            fail("a number");
        }
        return v;
    }

    // A reference, not a copy: the text must outlive the reader.
    const QString& m_text;
    qsizetype m_at = 0;
};

}  // namespace

// Count() first tries to build pending layers, so layers that were read but found no table do not
// count.
bool TLayerList::HasLayerData() {
    return Count() > 0;
}

QString TLayerList::WriteLayerData() {
    QStringList layers;
    // Last layer first, because BuildItems puts each stored layer in at index 0: A, B, C is stored
    // as C, B, A and comes back as A, B, C.
    for (int i = Count() - 1; i >= 0; --i) {
        TLayerListItem* item = m_items[std::size_t(i)].get();
        const TLayerState& s = item->State();
        const QString name = item->GraphicTable() ? item->GraphicTable()->objectName() : QString();
        // All nine values go into one arg() call, which substitutes in a single pass. With chained
        // calls, a name containing "%2" would be taken for a placeholder.
        layers << QStringLiteral("(%1 %2 %3 %4 %5 %6 %7 %8 %9)")
                      .arg(formString(name), formBool(s.Visible()), formBool(s.Selectable()),
                           formBool(s.Editable()), formBool(s.Queryable()),
                           formBool(s.CustomDraw()), formBool(s.ZoomLimited()),
                           formFloat(s.MinViewWidth), formFloat(s.MaxViewWidth));
    }
    return QStringLiteral("( ") + layers.join(QLatin1Char(' ')) + QStringLiteral(" )");
}

void TLayerList::ReadLayerData(const QString& text) {
    // Parsing finishes before m_pending is touched, so a malformed text throws with the earlier
    // pending layers intact.
    const std::vector<StoredLayer> layers = LayerDataReader(text).read();
    m_pending.clear();
    for (const StoredLayer& l : layers) {
        // Makes the next Count() build the pending layers. An empty stored list never gets here
        // and leaves the flag as it was.
        m_itemsBuilt = false;
        // The state has no owner yet, so the setters check neither table capabilities nor a style
        // stream.
        auto state = std::make_unique<TLayerState>();
        // Through the setters, in stored order: the coupling applies as it reads.
        state->SetVisible(l.Flags[0]);
        // A stored False for visible followed by True for selectable ends up visible, since this
        // setter turns visibility on again.
        state->SetSelectable(l.Flags[1]);
        state->SetEditable(l.Flags[2]);
        state->SetQueryable(l.Flags[3]);
        state->SetCustomDraw(l.Flags[4]);
        state->SetZoomLimited(l.Flags[5]);
        state->MinViewWidth = l.Min;
        state->MaxViewWidth = l.Max;
        m_pending.push_back({l.Name, std::move(state)});
    }
}

}  // namespace kdv::carto
