#pragma once
// The pieces the register windows build their pages from: bound controls with their captions
// in a grid, groups and pages, the page keys and a date field's exit check.

#include <QGridLayout>
#include <QLineEdit>
#include <QString>
#include <functional>
#include <type_traits>

#include "platform/controls/DBLookupComboBox.h"

class QGroupBox;
class QTabWidget;

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBDateText;
}

namespace kdv::registers::tela {

// A control bound to the field; a line edit takes the field's width in characters.
template <class T>
T* controle(QWidget* pai, const char* nome, data::DataSet* ds, const QString& campo,
            int largura = 0) {
    auto* c = new T(pai);
    c->setObjectName(QLatin1String(nome));
    c->setDataSource(ds, campo);
    if constexpr (std::is_base_of_v<QLineEdit, T>) {
        if (largura > 0)
            c->setMaxLength(largura);
    }
    return c;
}

// A lookup list bound to the field, showing the list's text for its key.
controls::DBLookupComboBox* lista(QWidget* pai, const char* nome, data::DataSet* ds,
                                  const QString& campo, data::DataSet* itens, const QString& chave,
                                  const QString& texto);

// A caption over its control, in a cell of the grid.
void poe(QGridLayout* grade, int linha, int coluna, const QString& rotulo, QWidget* c,
         int colunas = 1);
QGridLayout* grade(QWidget* w);
QGroupBox* grupo(QWidget* pai, const QString& titulo, const char* nome);
QWidget* pagina(QTabWidget* pg, const char* nome, const QString& titulo);

// F4 and the keys after it show the first `quantas` pages of pg, in their order.
void teclasDasPaginas(QWidget* janela, QTabWidget* pg, int quantas);

// A date field's exit check: "Data inválida." first, then the field's own rule on the date.
void confereDataAoSair(controls::DBDateText* campo, std::function<bool(QWidget*&)> regra = {});

}  // namespace kdv::registers::tela
