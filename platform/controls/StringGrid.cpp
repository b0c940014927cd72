#include "platform/controls/StringGrid.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <algorithm>
#include <vector>

namespace kdv::controls {

namespace {

// The text as QString::toDouble reads it, without its cost for the common texts: a word that
// cannot start a number, and a run of up to 15 digits (exact in a double).
double comoNumero(const QString& texto, bool* numero) {
    const qsizetype n = texto.size();
    if (n > 0 && n <= 15) {
        double v = 0;
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t c = texto[i].unicode();
            if (c < u'0' || c > u'9')
                break;
            v = v * 10 + (c - u'0');
        }
        if (i == n) {
            *numero = true;
            return v;
        }
    }
    if (n > 0) {
        // A number may start with blanks, a sign, a digit, a point, or be "inf" or "nan".
        const char16_t c = texto[0].unicode();
        const bool pode = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' ||
                          c == u'i' || c == u'I' || c == u'n' || c == u'N' || QChar(c).isSpace();
        if (!pode) {
            *numero = false;
            return 0;
        }
    }
    return texto.toDouble(numero);
}

// A cell that orders as the grid sorts: two numbers by value, anything else by its letters. Its
// text is kept when the text is set and read as a number only when the cell is first compared,
// so that filling a grid converts nothing and a sort reads no variant.
class Celula : public QTableWidgetItem {
public:
    static constexpr int Tipo = QTableWidgetItem::UserType + 1;
    explicit Celula(const QString& text) : QTableWidgetItem(text, Tipo), texto_(text) {}
    QTableWidgetItem* clone() const override { return new Celula(texto_); }
    void setData(int role, const QVariant& value) override {
        QTableWidgetItem::setData(role, value);
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            texto_ = value.toString();
            lido_ = false;
        }
    }
    bool operator<(const QTableWidgetItem& other) const override {
        if (other.type() != Tipo)
            return texto_ < other.text();
        const auto& o = static_cast<const Celula&>(other);
        if (numero() && o.numero())
            return valor_ < o.valor_;
        return texto_ < o.texto_;
    }
    const QString& texto() const { return texto_; }
    double valor() const {
        le();
        return valor_;
    }
    bool numero() const {
        le();
        return numero_;
    }

private:
    void le() const {
        if (lido_)
            return;
        valor_ = comoNumero(texto_, &numero_);
        lido_ = true;
    }
    QString texto_;
    mutable double valor_ = 0;
    mutable bool numero_ = false;
    mutable bool lido_ = false;
};

}  // namespace

StringGrid::StringGrid(int columns, QWidget* parent) : QTableWidget(1, columns, parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::MultiSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
}

void StringGrid::setRows(int rows) {
    setRowCount(std::max(rows, 2) - 1);
}

void StringGrid::setCols(int cols) {
    setColumnCount(cols);
}

QString StringGrid::cell(int col, int row) const {
    if (row == 0) {
        const QTableWidgetItem* h = horizontalHeaderItem(col);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem* it = item(row - 1, col);
    if (!it)
        return {};
    return it->type() == Celula::Tipo ? static_cast<const Celula*>(it)->texto() : it->text();
}

void StringGrid::setCell(int col, int row, const QString& text) {
    if (col >= columnCount())
        setColumnCount(col + 1);
    if (row == 0) {
        setHorizontalHeaderItem(col, new QTableWidgetItem(text));
        return;
    }
    if (row > rowCount())
        setRowCount(row);
    if (QTableWidgetItem* it = item(row - 1, col)) {
        // The same text again changes nothing: the item is left alone without a comparison of
        // variants.
        if (it->type() != Celula::Tipo || static_cast<const Celula*>(it)->texto() != text)
            it->setText(text);
    } else
        setItem(row - 1, col, new Celula(text));
}

void StringGrid::takeCell(StringGrid& from, int col, int fromRow, int row) {
    QTableWidgetItem* it = fromRow >= 1 ? from.takeItem(fromRow - 1, col) : nullptr;
    if (!it) {
        setCell(col, row, QString());
        return;
    }
    if (col >= columnCount())
        setColumnCount(col + 1);
    if (row > rowCount())
        setRowCount(row);
    setItem(row - 1, col, it);
}

void StringGrid::addRow() {
    insertRow(rowCount());
}

void StringGrid::deleteRow(int row) {
    if (row < 1 || row > rowCount())
        return;
    if (rowCount() == 1)
        clearRow(row);
    else
        removeRow(row - 1);
}

void StringGrid::clearRow(int row) {
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem* it = item(row - 1, c))
            it->setText(QString());
}

bool StringGrid::rowSelected(int row) const {
    return row >= 1 && selectionModel()->isRowSelected(row - 1, QModelIndex());
}

void StringGrid::setRowSelected(int row, bool on) {
    if (row < 1 || row > rowCount())
        return;
    const QModelIndex index = model()->index(row - 1, 0);
    selectionModel()->select(index,
                             (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                 QItemSelectionModel::Rows);
}

void StringGrid::selectAllRows() {
    if (rowCount() == 0 || columnCount() == 0)
        return;
    selectionModel()->select(
        QItemSelection(model()->index(0, 0), model()->index(rowCount() - 1, 0)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void StringGrid::unselectAllRows() {
    selectionModel()->clearSelection();
}

QList<int> StringGrid::selectedRowNumbers() const {
    QList<int> out;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            out.append(r + 1);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void StringGrid::removeRows(const QList<int>& ascending) {
    // Runs of neighbouring rows leave in one step each, from the bottom up.
    for (qsizetype i = ascending.size(); i > 0;) {
        qsizetype j = i - 1;
        while (j > 0 && ascending[j - 1] == ascending[j] - 1)
            --j;
        const int first = ascending[j];
        const int count = ascending[i - 1] - first + 1;
        if (first >= 1 && ascending[i - 1] <= rowCount())
            model()->removeRows(first - 1, count);
        i = j;
    }
}

void StringGrid::sortRows() {
    const int key = sortColumn_;
    const int n = rowCount();
    if (key < 0 || key >= columnCount() || n < 2)
        return;
    // The key of every row, read once; a missing cell sorts as an empty text.
    struct Chave {
        QString texto;
        double valor;
        bool numero;
    };
    std::vector<Chave> chaves(n);
    for (int r = 0; r < n; ++r) {
        const QTableWidgetItem* it = item(r, key);
        if (!it) {
            auto* vazia = new Celula(QString());
            setItem(r, key, vazia);
            it = vazia;
        }
        Chave& c = chaves[r];
        if (it->type() == Celula::Tipo) {
            const auto* cel = static_cast<const Celula*>(it);
            c = {cel->texto(), cel->valor(), cel->numero()};
        } else {
            c.texto = it->text();
            c.valor = comoNumero(c.texto, &c.numero);
        }
    }
    const auto menorChave = [&](int a, int b) {
        const Chave& x = chaves[a];
        const Chave& y = chaves[b];
        if (x.numero && y.numero)
            return x.valor < y.valor;
        return x.texto < y.texto;
    };
    // The rows already in order at the top (the list before rows were appended) are merged with
    // the rest, sorted: the order of equal keys is kept.
    int prefixo = 1;
    while (prefixo < n && !menorChave(prefixo, prefixo - 1))
        ++prefixo;
    if (prefixo == n)
        return;
    std::vector<int> ordem(n);
    for (int r = 0; r < n; ++r)
        ordem[r] = r;
    std::stable_sort(ordem.begin() + prefixo, ordem.end(), menorChave);
    std::inplace_merge(ordem.begin(), ordem.begin() + prefixo, ordem.end(), menorChave);
    const QList<int> selecionadas = selectedRowNumbers();
    {
        // The cells change places without a signal each; the view is repainted once below.
        const QSignalBlocker bloqueio(model());
        std::vector<QTableWidgetItem*> coluna(n);
        for (int c = 0; c < columnCount(); ++c) {
            for (int r = 0; r < n; ++r)
                coluna[r] = ordem[r] == r ? nullptr : takeItem(r, c);
            for (int r = 0; r < n; ++r)
                if (ordem[r] != r)
                    if (QTableWidgetItem* it = coluna[ordem[r]])
                        setItem(r, c, it);
        }
    }
    if (!selecionadas.isEmpty()) {
        std::vector<int> novaPosicao(n);
        for (int r = 0; r < n; ++r)
            novaPosicao[ordem[r]] = r;
        unselectAllRows();
        QItemSelection selecao;
        for (int linha : selecionadas) {
            const int r = novaPosicao[linha - 1];
            selecao.select(model()->index(r, 0), model()->index(r, 0));
        }
        selectionModel()->select(selecao, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    viewport()->update();
}

}  // namespace kdv::controls
