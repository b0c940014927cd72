/*
 * Fills a string grid from a data set, searches it, and moves rows between two grids. Row 0 is the
 * heading and data starts at row 1; a list without data still keeps one blank row 1, which the
 * fill and the movers reuse and leave behind. The three public movers share moveRows and differ
 * only in the MoverRules they pass.
 */
#include "platform/controls/GridHelpers.h"

#include <QApplication>
#include <QHash>
#include <QSignalBlocker>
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
    // A blank first cell in row 1 stands for an empty source, which ends the move before anything
    // is touched.
    if (origem.cell(0, 1).isEmpty() &&
        !(rules.palvorinMovesFromEmpty && programName() == QLatin1String("Palvorin.exe")))
        return;
    // From here on remover alone decides the removal; under removalByAllFlag it follows todas, and
    // the caller's remove has no effect.
    const bool remover = rules.removalByAllFlag ? todas : remove;
    // The rows stay in the source, so the full selection is painted at once, before the copying
    // starts.
    if (todas && !remover) {
        origem.selectAllRows();
        origem.viewport()->repaint();
        QCoreApplication::processEvents();
    } else if (todas && !rules.unselectsSource) {
        // Every row leaves but the blank one, which ends selected as the whole list was.
        origem.setRowSelected(1, true);
    }
    QList<int> moved;
    if (todas) {
        moved.reserve(origem.rows() - 1);
        for (int r = 1; r < origem.rows(); ++r)
            moved.append(r);
    } else {
        moved = origem.selectedRowNumbers();
    }
    // The keys the destination holds, counted, so that a reused blank first row is followed.
    QHash<QString, int> chaves;
    chaves.reserve(destino.rows() + moved.size());
    for (int r = 1; r < destino.rows(); ++r)
        ++chaves[destino.cell(colunaChave, r)];
    QList<int> novas;
    // Counting each accepted key also drops repeats within the source: of two moved rows with key
    // 7, only the first is copied. A skipped row is still in moved, so with remover it leaves the
    // source all the same.
    for (int r : moved) {
        const QString chave = origem.cell(colunaChave, r);
        if (chaves.value(chave) > 0)
            continue;
        ++chaves[chave];
        novas.append(r);
    }
    if (!novas.isEmpty()) {
        int linha = destino.rows();
        int primeira = 0;  // the destination's blank first row takes the first new row
        if (destino.cell(colunaChave, 1).isEmpty()) {
            --chaves[destino.cell(colunaChave, 1)];
            primeira = 1;
            linha = 1;
        }
        // A destination with only its blank row has 2 rows; 3 new ones give 2 + 3 - 1 = 4, written
        // to rows 1 to 3. With row 1 filled it grows to 5, and writing starts at row 2.
        destino.setRows(destino.rows() + int(novas.size()) - primeira);
        {
            // One repaint for the rows written rather than one per cell. Rows that leave the
            // source give their cells away instead of a copy of each.
            const QSignalBlocker bloqueio(destino.model());
            const QSignalBlocker bloqueioOrigem(origem.model());
            for (int r : novas) {
                for (int c : colunas)
                    if (remover)
                        destino.takeCell(origem, c, r, linha);
                    else
                        destino.setCell(c, linha, origem.cell(c, r));
                ++linha;
            }
        }
        // The models' signals were blocked while the cells were written, so both views are asked
        // to repaint here.
        destino.viewport()->update();
        origem.viewport()->update();
    }
    if (rules.unselectsSource)
        origem.unselectAllRows();
    // Removal waits until the copying is over, because moved and novas hold the source's original
    // row numbers.
    if (remover) {
        // With todas on a source of 4 rows, moved is 1, 2, 3: rows 2 and 3 are removed and row 1
        // is only cleared.
        if (moved.size() >= origem.rows() - 1) {
            // Every row leaves: the blank data row stays.
            origem.removeRows(moved.mid(1));
            origem.clearRow(1);
        } else {
            origem.removeRows(moved);
        }
    }
    destino.sortRows();
    // Pending events are handled inside the mover, so other handlers can run before it returns.
    QCoreApplication::processEvents();
    // Override cursors are stacked, so the loop also takes off those that callers have set.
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
            // A row is added only when column 0 of the last row holds text, so the first record
            // takes the cleared row 1. The loop leaves the data set at its end.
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
