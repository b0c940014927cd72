/*
 * Assembles the register windows' pages from bound controls, captions and grids, and opens the
 * lists that feed them. The larger builders, telefones and endereco, create each control with
 * controle or lista and place it with poe, handing it back through the caller's pointers. Widgets
 * and data sets belong to the Qt parent they are given, so callers do not delete them. abreLista
 * relies on abertaCom to skip a reading that would bring the same statement and values.
 */
#include "registers/MontagemTela.h"

#include <QGroupBox>
#include <QLabel>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/lib/USQL.h"
#include "platform/controls/DBDateText.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/vrDBControl.h"
#include "platform/data/DataSet.h"

namespace kdv::registers::tela {

controls::DBLookupComboBox* lista(QWidget* pai, const char* nome, data::DataSet* ds,
                                  const QString& campo, data::DataSet* itens, const QString& chave,
                                  const QString& texto) {
    auto* c = controle<controls::DBLookupComboBox>(pai, nome, ds, campo);
    c->setListSource(itens, chave, texto);
    return c;
}

void poe(QGridLayout* grade, int linha, int coluna, const QString& rotulo, QWidget* c,
         int colunas) {
    // The cell takes the control's present parent, so this must come before the control is moved
    // into the cell. Afterwards the control's direct parent is the cell, no longer the group or
    // page it was created in.
    auto* celula = new QWidget(c->parentWidget());
    auto* v = new QVBoxLayout(celula);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    auto* l = new QLabel(rotulo, celula);
    l->setBuddy(c);
    v->addWidget(l);
    c->setParent(celula);
    v->addWidget(c);
    grade->addWidget(celula, linha, coluna, 1, colunas);
}

QGridLayout* grade(QWidget* w) {
    // The layout installs itself on the widget, which must not have one yet.
    auto* g = new QGridLayout(w);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(6);
    return g;
}

QGroupBox* grupo(QWidget* pai, const QString& titulo, const char* nome) {
    auto* g = new QGroupBox(titulo, pai);
    g->setObjectName(QLatin1String(nome));
    return g;
}

QWidget* pagina(QTabWidget* pg, const char* nome, const QString& titulo) {
    auto* p = new QWidget(pg);
    p->setObjectName(QLatin1String(nome));
    // The order of these calls fixes the page indexes that teclasDasPaginas ties to the keys.
    pg->addTab(p, titulo);
    return p;
}

data::DataSet* consulta(QObject* dono, const QString& nome, bool cache) {
    auto* ds = new data::DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), dono);
    ds->setObjectName(nome);
    ds->setCachedUpdates(cache);
    return ds;
}

bool abertaCom(data::DataSet& lista, const db::Params& valores) {
    return lista.isActive() && lista.params().named() == valores.named() &&
           lista.params().positional() == valores.positional();
}

void abreLista(data::DataSet& lista, const QString& sql, const db::Params& valores) {
    // The statement is compared apart from the values, because abertaCom looks only at the
    // parameters; a closed list is always read.
    if (lista.sql() != sql || !abertaCom(lista, valores))
        SelectSQL(lista, sql, valores);
}

// The three name tables and campos run in parallel, so a change to one needs the same change in
// the others. Even positions are area codes of 5 characters and odd ones numbers of 12: i = 3
// makes dfFone2 on nrFone2, in column 3.
void telefones(QWidget* grupo, QGridLayout* g, data::DataSet* ds,
               const std::array<controls::DBEdit**, 6>& campos) {
    static const char* const nomes[] = {"dfDDD1",  "dfFone1",  "dfDDD2",
                                        "dfFone2", "dfDDDFax", "dfFax"};
    static const char* const colunas[] = {"nrDDD1",  "nrFone1",  "nrDDD2",
                                          "nrFone2", "nrDDDFax", "nrFax"};
    static const char* const rotulos[] = {"DDD", "Tel 1", "DDD", "Tel 2/Cel", "DDD", "Fax"};
    for (int i = 0; i < 6; ++i) {
        const bool ddd = i % 2 == 0;
        *campos[size_t(i)] = controle<controls::DBEdit>(grupo, nomes[i], ds,
                                                        QLatin1String(colunas[i]), ddd ? 5 : 12);
        poe(g, 0, i, QString::fromUtf8(rotulos[i]), *campos[size_t(i)]);
    }
}

QGroupBox* endereco(QWidget* pai, data::DataSet* ds, data::DataSet* cidades, const char* nomeCidade,
                    controls::TvrDBEdit** rua, controls::TvrDBEdit** numero,
                    controls::TvrDBEdit** complemento, controls::TvrDBEdit** bairro,
                    controls::DBEdit** cep, controls::DBLookupComboBox** cidade) {
    using controls::TvrDBEdit;
    QGroupBox* g = grupo(pai, QStringLiteral("Endereço:"), "gbEndereco");
    auto* ge = grade(g);
    *rua = controle<TvrDBEdit>(g, "dfRua", ds, QStringLiteral("dsRua"), 50);
    // The street spans columns 0 and 1, leaving column 2 for the number.
    poe(ge, 0, 0, QStringLiteral("Rua"), *rua, 2);
    *numero = controle<TvrDBEdit>(g, "dfNrRua", ds, QStringLiteral("nrRua"), 6);
    poe(ge, 0, 2, QStringLiteral("Número"), *numero);
    *complemento = controle<TvrDBEdit>(g, "dfComplRua", ds, QStringLiteral("dsComplRua"), 40);
    poe(ge, 1, 0, QStringLiteral("Complemento"), *complemento);
    *bairro = controle<TvrDBEdit>(g, "dfBairro", ds, QStringLiteral("dsBairro"), 50);
    poe(ge, 1, 1, QStringLiteral("Bairro"), *bairro, 2);
    *cep = controle<controls::DBEdit>(g, "dfCEP", ds, QStringLiteral("nrCEP"), 8);
    poe(ge, 2, 0, QStringLiteral("CEP"), *cep);
    *cidade = lista(g, nomeCidade, ds, QStringLiteral("CdCid"), cidades, QStringLiteral("cdCid"),
                    QStringLiteral("DSCIDADE"));
    poe(ge, 2, 1, QStringLiteral("Cidade"), *cidade, 2);
    // Columns 0 and 1 share the spare width equally; column 2 has no stretch.
    ge->setColumnStretch(0, 2);
    ge->setColumnStretch(1, 2);
    return g;
}

void teclasDasPaginas(QWidget* janela, QTabWidget* pg, int quantas) {
    for (int i = 0; i < quantas; ++i) {
        // Relies on Qt's function key codes being consecutive: i = 0 gives F4 and i = 2 gives F6.
        auto* atalho = new QShortcut(QKeySequence(Qt::Key_F4 + i), janela);
        // The keys act only while the focus is in janela or one of its children, so other windows
        // can use the same keys.
        atalho->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(atalho, &QShortcut::activated, pg, [pg, i] { pg->setCurrentIndex(i); });
    }
}

void confereDataAoSair(controls::DBDateText* campo, std::function<bool(QWidget*&)> regra) {
    // The rule runs only on a date that passed checkDate, and an empty rule accepts it. The rule
    // is moved into the check because it is called long after this function returns; foco goes by
    // reference, so the rule can set it.
    controls::ExitCheck::install(campo, [campo, regra = std::move(regra)](QWidget*& foco) {
        return campo->checkDate() && (!regra || regra(foco));
    });
}

}  // namespace kdv::registers::tela
