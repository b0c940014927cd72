#pragma once
// The pieces the register windows build their pages from: bound controls with their captions
// in a grid, groups and pages, the page keys and a date field's exit check.

#include <QGridLayout>
#include <QLineEdit>
#include <QString>
#include <array>
#include <functional>
#include <type_traits>

#include "platform/controls/DBLookupComboBox.h"

class QGroupBox;
class QTabWidget;

namespace kdv::data {
class DataSet;
}
namespace kdv::db {
class Params;
}
namespace kdv::controls {
class DBDateText;
class DBEdit;
class TvrDBEdit;
}  // namespace kdv::controls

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

// A data set of the window on "db" (cached updates for the ones the window writes).
data::DataSet* consulta(QObject* dono, const QString& nome, bool cache);

// Whether the data set is open with these parameter values.
bool abertaCom(data::DataSet& lista, const db::Params& valores);
// A look-up list that follows a key of the record: read with SelectSQL unless it is open already
// with the same statement and values (the lists it feeds are then not refilled for nothing).
void abreLista(data::DataSet& lista, const QString& sql, const db::Params& valores);

// The contact group's row: DDD and number of "Tel 1", "Tel 2/Cel" and "Fax" (the fields nrDDD1,
// nrFone1, nrDDD2, nrFone2, nrDDDFax, nrFax), made into the six pointers in that order.
void telefones(QWidget* grupo, QGridLayout* g, data::DataSet* ds,
               const std::array<controls::DBEdit**, 6>& campos);

// The group "Endereço:" of a CADASTROPFJ row: "Rua", "Número", "Complemento", "Bairro", "CEP"
// and "Cidade" (the city list `cidades`, its text "city/state"), made into the six pointers.
QGroupBox* endereco(QWidget* pai, data::DataSet* ds, data::DataSet* cidades, const char* nomeCidade,
                    controls::TvrDBEdit** rua, controls::TvrDBEdit** numero,
                    controls::TvrDBEdit** complemento, controls::TvrDBEdit** bairro,
                    controls::DBEdit** cep, controls::DBLookupComboBox** cidade);

// F4 and the keys after it show the first `quantas` pages of pg, in their order.
void teclasDasPaginas(QWidget* janela, QTabWidget* pg, int quantas);

// A date field's exit check: "Data inválida." first, then the field's own rule on the date.
void confereDataAoSair(controls::DBDateText* campo, std::function<bool(QWidget*&)> regra = {});

}  // namespace kdv::registers::tela
