#pragma once
// Keys typed into a grid cell's own editor, or a row chosen from a look-up cell's drop-down, then
// committed as the grid commits it; the rows of a drop-down as the operator reads them.

#include <QAbstractItemDelegate>
#include <QComboBox>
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
    auto* editor = qobject_cast<controls::DBMaskEdit*>(g->indexWidget(celula));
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

// The drop-down editor of a look-up cell, open (nullptr: the cell has none).
inline QComboBox* abreListaDaCelula(controls::DBGrid* g, int linha, int coluna) {
    const QModelIndex celula = g->model()->index(linha, coluna);
    g->setCurrentIndex(celula);
    g->edit(celula);
    return qobject_cast<QComboBox*>(g->indexWidget(celula));
}

// The drop-down's row chosen and committed.
inline void escolheNaLista(controls::DBGrid* g, QComboBox* lista, int item) {
    lista->setCurrentIndex(item);
    emit g->itemDelegate()->commitData(lista);
    emit g->itemDelegate()->closeEditor(lista);
    QCoreApplication::processEvents();
}

// The titles of a drop-down's columns, then each row, its columns' texts joined by " | ".
inline QStringList linhasDaLista(const QComboBox* lista) {
    const QAbstractItemModel* m = lista->model();
    QStringList titulos, linhas;
    for (int c = 0; c < m->columnCount(); ++c)
        titulos << m->headerData(c, Qt::Horizontal).toString();
    linhas << titulos.join(QStringLiteral(" | "));
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList celulas;
        for (int c = 0; c < m->columnCount(); ++c)
            celulas << m->index(r, c).data().toString();
        linhas << celulas.join(QStringLiteral(" | "));
    }
    return linhas;
}

}  // namespace kdv::test
