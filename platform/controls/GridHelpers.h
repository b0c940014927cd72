#pragma once
// Filling a string grid from a data set, finding a row by a cell, and the movers between the
// two grids of a picker.

#include <QList>
#include <QString>

namespace kdv::data {
class DataSet;
}

namespace kdv::controls {

class StringGrid;

// The program's executable file name, for the mover's one exception ("Palvorin.exe" moves
// from an empty source). The application sets it from its identity.
void setProgramFileName(const QString& name);

// Copies the data set's rows (fields trimmed, as many as the grid has columns) into the grid,
// which keeps no other data row. False, with the grid unchanged, when there are no rows; false
// on any error.
bool PreencheGrid(StringGrid& grid, data::DataSet& query);

// The first data row whose cell in the column equals the text exactly; -1 when none.
int LocalizaLinhaGrid(const QString& text, const StringGrid& grid, int column);

// Moves the selected rows (every row with todas) into the destination, copying the listed
// columns of rows whose key is not there yet; with remove, the rows leave the source.
void MoveLinhasGrid(StringGrid& origem, StringGrid& destino, const QList<int>& colunas,
                    int colunaChave, bool todas, bool remove);
// As MoveLinhasGrid, but the selection of the source is kept and the whole flag governs the
// removal.
void MoveLinhasGridSel(StringGrid& origem, StringGrid& destino, const QList<int>& colunas,
                       int colunaChave, bool todas, bool remove);

// The mover of the contingency-plan windows: it keeps the source's selection and leaves the
// mouse cursor alone.
namespace planos {
void MoveLinhasGrid(StringGrid& origem, StringGrid& destino, const QList<int>& colunas,
                    int colunaChave, bool todas, bool remove);
}

}  // namespace kdv::controls
