#include "platform/controls/GridHelpers.h"

#include <QApplication>
#include <algorithm>

#include "platform/controls/StringGrid.h"
#include "platform/data/DataSet.h"

namespace kdv::controls {

namespace {

QString& programName() {
    static QString name = QStringLiteral("Korvid.exe");
    return name;
}

// What tells the three movers apart.
struct MoverRules {
    bool palvorinMovesFromEmpty;
    bool unselectsSource;
    bool removalByAllFlag;
    bool resetsCursor;
};

void moveRows(StringGrid& origem, StringGrid& destino, const QList<int>& colunas, int colunaChave,
              bool todas, bool remove, const MoverRules& rules) {
    if (origem.cell(0, 1).isEmpty() &&
        !(rules.palvorinMovesFromEmpty && programName() == QLatin1String("Palvorin.exe")))
        return;
    if (todas) {
        origem.selectAllRows();
        origem.viewport()->repaint();
        QCoreApplication::processEvents();
    }
    QList<int> moved;
    for (int r = 1; r < origem.rows(); ++r) {
        if (!origem.rowSelected(r))
            continue;
        moved.append(r);
        if (LocalizaLinhaGrid(origem.cell(colunaChave, r), destino, colunaChave) != -1)
            continue;
        if (!destino.cell(colunaChave, 1).isEmpty())
            destino.addRow();
        const int last = destino.rows() - 1;
        for (int c : colunas)
            destino.setCell(c, last, origem.cell(c, r));
    }
    if (rules.unselectsSource)
        origem.unselectAllRows();
    if (rules.removalByAllFlag ? todas : remove) {
        for (auto it = moved.crbegin(); it != moved.crend(); ++it) {
            if (origem.rows() < 3)
                origem.clearRow(*it);  // the blank data row stays
            else
                origem.deleteRow(*it);
        }
    }
    destino.sortRows();
    QCoreApplication::processEvents();
    if (rules.resetsCursor)
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
}

}  // namespace

void setProgramFileName(const QString& name) {
    programName() = name;
}

bool PreencheGrid(StringGrid& grid, data::DataSet& query) {
    try {
        if (!query.isActive() || query.isEmpty())
            return false;
        grid.setRows(2);
        grid.clearRow(1);
        query.first();
        while (!query.eof()) {
            if (!grid.cell(0, grid.rows() - 1).trimmed().isEmpty())
                grid.addRow();
            const int last = grid.rows() - 1;
            const int n = std::min(query.fieldCount(), grid.cols());
            for (int i = 0; i < n; ++i)
                grid.setCell(i, last, query.field(i)->asString().trimmed());
            query.next();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int LocalizaLinhaGrid(const QString& text, const StringGrid& grid, int column) {
    for (int r = 1; r < grid.rows(); ++r)
        if (grid.cell(column, r) == text)
            return r;
    return -1;
}

void MoveLinhasGrid(StringGrid& origem, StringGrid& destino, const QList<int>& colunas,
                    int colunaChave, bool todas, bool remove) {
    moveRows(origem, destino, colunas, colunaChave, todas, remove, {true, true, false, true});
}

void MoveLinhasGridSel(StringGrid& origem, StringGrid& destino, const QList<int>& colunas,
                       int colunaChave, bool todas, bool remove) {
    moveRows(origem, destino, colunas, colunaChave, todas, remove, {false, false, true, false});
}

void planos::MoveLinhasGrid(StringGrid& origem, StringGrid& destino, const QList<int>& colunas,
                            int colunaChave, bool todas, bool remove) {
    moveRows(origem, destino, colunas, colunaChave, todas, remove, {false, false, false, false});
}

}  // namespace kdv::controls
