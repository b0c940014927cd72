/*
 * Supplies the building blocks that registers and searches of places are put together from. The
 * widget helpers create controls under the parent they are given and set the object names; the
 * data helpers open queries on "db", stamp edits and draw keys. They keep no state between calls.
 * Failures reach the caller in different ways: metrosDoRaio throws, GeraChave answers -1, and
 * preencheLista leaves a list with only its empty item.
 */
#include "maps/places/Lugares.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UCriterioRaio.h"
#include "maps/places/CoordenadaEdit.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"

namespace kdv::maps {

// The window is the parent of the data set and destroys it, so callers must not delete it.
data::DataSet* novaConsulta(QWidget* janela, const char* nome) {
    auto* ds = new data::DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), janela);
    ds->setObjectName(QLatin1String(nome));
    return ds;
}

controls::DBEdit* novoDBEdit(QWidget* pai, const char* nome, data::DataSet* ds, const char* campo,
                             int tamanho) {
    auto* edit = new controls::DBEdit(pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setMaxLength(tamanho);
    edit->setMaximumWidth(kLarguraNome);
    edit->setDataSource(ds, QLatin1String(campo));
    return edit;
}

void colunasDaPesquisa(controls::DBGrid* grade, const QList<controls::GridColumn>& colunas) {
    grade->dataModel()->setColumns(colunas);
    grade->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Sized to the rows in view: measuring a thousand rows on every reload of a long list costs
    // more than reading it.
    grade->horizontalHeader()->setResizeContentsPrecision(0);
}

void poeCampo(QGridLayout* grade, int linha, const char* rotulo, QWidget* controle, int colunas) {
    // The caption is created on the control's own parent, so the control needs its parent before
    // this call.
    auto* label = new QLabel(QString::fromUtf8(rotulo), controle->parentWidget());
    label->setBuddy(controle);
    grade->addWidget(label, linha, 0);
    grade->addWidget(controle, linha, 1, 1, colunas);
}

ParCoordenadas novoParCoordenadas(QWidget* pai, const QString& titulo, data::DataSet* ds,
                                  const char* campoLatitude, const char* campoLongitude) {
    ParCoordenadas par{new QGroupBox(titulo, pai), nullptr, nullptr};
    par.grupo->setObjectName(QStringLiteral("gbCoordenadas"));
    auto* linha = new QHBoxLayout(par.grupo);
    par.latitude = new CoordenadaEdit(Eixo::Latitude, par.grupo);
    par.latitude->setObjectName(QStringLiteral("strCalcLat"));
    par.longitude = new CoordenadaEdit(Eixo::Longitude, par.grupo);
    par.longitude->setObjectName(QStringLiteral("strCalcLong"));
    // Latitude comes first in the row and so in the tab order; each caption becomes the buddy of
    // its edit.
    for (auto [rotulo, edit] :
         {std::pair{"Latitude", par.latitude}, std::pair{"Longitude", par.longitude}}) {
        auto* label = new QLabel(QLatin1String(rotulo), par.grupo);
        label->setBuddy(edit);
        linha->addWidget(label);
        linha->addWidget(edit);
    }
    linha->addStretch(1);
    if (ds) {
        par.latitude->setDataSource(ds, QLatin1String(campoLatitude));
        par.longitude->setDataSource(ds, QLatin1String(campoLongitude));
    }
    return par;
}

// Taken by value, because JuntaCriterios changes the lines and the caller's criteria must stay as
// they were.
QString textoCriterios(Criterios criterios) {
    JuntaCriterios(criterios);
    return criterios.linhas.join(QLatin1Char('\n'));
}

CampoRaio novoCampoRaio(QWidget* pai) {
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(QStringLiteral("dfRaio"));
    edit->setMaxLength(10);
    edit->setMaximumWidth(80);
    auto* rotulo = new QLabel(QStringLiteral("Raio"), pai);
    rotulo->setObjectName(QStringLiteral("lbRaio"));
    rotulo->setBuddy(edit);
    // The row is created without a parent; the caller has to add it to a layout, which then owns
    // it.
    auto* linha = new QHBoxLayout;
    linha->addWidget(rotulo);
    linha->addWidget(edit);
    linha->addWidget(new QLabel(QStringLiteral("Km"), pai));
    linha->addStretch();
    return {edit, linha};
}

double metrosDoRaio(const QLineEdit* dfRaio) {
    double km = 0;
    // The exception leaves the caller before any search is built, so a returned value is always a
    // number that was read. A typed 2.5 comes back as 2500.
    if (!LeNumeroDigitado(dfRaio->text(), QStringLiteral("Raio"), km))
        throw data::Abort();
    return km * 1000;
}

void preencheLista(QComboBox* lista, const QString& sql,
                   const std::function<void(const data::DataSet&)>& item) {
    // Clearing and refilling would otherwise emit index changes and set off the window's handlers
    // for a choice nobody made. Whoever depends on the current item must read it after the call.
    const QSignalBlocker bloqueio(lista);
    lista->clear();
    lista->addItem(QString(), QVariant());
    data::DataSet ds(data::ConnectionFamily::Bde, QStringLiteral("db"));
    // When the statement fails, the list keeps just the empty item, which still means no
    // criterion.
    if (SelectSQL(ds, sql))
        for (ds.first(); !ds.eof(); ds.next())
            item(ds);
}

QLineEdit* novoEditMaiusculas(QWidget* pai, const char* nome, int tamanho) {
    // The null data set and empty field name leave the edit unbound; DBEdit is used for its
    // capitals option.
    auto* edit = novoDBEdit(pai, nome, nullptr, "", tamanho);
    edit->setCharCase(controls::CharCase::Upper);
    return edit;
}

void carimbaAlteracao(data::DataSet& ds) {
    // A record being inserted is left without a change time; only the Edit state is stamped.
    if (ds.state() == data::DataSetState::Edit)
        forms::stampIfPresent(ds, "DTALTER", QDateTime::currentDateTime());
}

int GeraChave(data::DataSet& ds, const char* campo, const char* contador) {
    // Tested before the counter is touched, so saving an edit uses up no number and keeps the
    // record's key.
    if (ds.state() != data::DataSetState::Insert)
        return 0;
    const int codigo = lib::BuscaID(QStringLiteral("CONTADOR"), QLatin1String(contador));
    // Keys start at 1; anything lower counts as a failed draw, and the record is left unchanged.
    if (codigo < 1) {
        ui::showMessage(ui::MsgIcon::Warning, QStringLiteral("Atenção!"),
                        QStringLiteral("Não foi possível gerar o código para gravar o registro. \r"
                                       "Por favor, tente novamente."));
        return -1;
    }
    ds.fieldByName(QLatin1String(campo)).setValue(codigo);
    return codigo;
}

}  // namespace kdv::maps
