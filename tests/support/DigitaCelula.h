#pragma once
// Keys typed into a grid cell's own editor, then committed as the grid commits it.

#include <QAbstractItemDelegate>
#include <QTest>

#include "platform/controls/DBGrid.h"
#include "platform/controls/DBMaskEdit.h"
#include "tests/support/Foto.h"

namespace kdv::test {

// The column of that field; true when the cell's typing editor took the keys and was committed.
// With a name, the window's picture is taken while the editor is open.
inline bool digitaNaCelula(controls::DBGrid* g, int linha, const QString& campo,
                           const QString& teclas, const QString& nomeFoto = {}) {
    const auto& colunas = g->dataModel()->columns();
    int c = 0;
    while (c < colunas.size() && colunas[c].fieldName.compare(campo, Qt::CaseInsensitive))
        ++c;
    const QModelIndex celula = g->model()->index(linha, c);
    g->setCurrentIndex(celula);
    g->edit(celula);
    auto* editor = g->viewport()->findChild<controls::DBMaskEdit*>();
    if (!editor)
        return false;
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, teclas);
    if (!nomeFoto.isEmpty())
        foto(*g->window(), nomeFoto);
    emit g->itemDelegate()->commitData(editor);
    emit g->itemDelegate()->closeEditor(editor);
    QCoreApplication::processEvents();
    return true;
}

}  // namespace kdv::test
