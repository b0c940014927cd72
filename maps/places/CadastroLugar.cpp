/*
 * Carries a place's register from creation to closing on top of TfrmCadBaseM1. The overrides call
 * the base first, except PostRegistro, which has to put the key into the record before the base
 * posts it. listas_ pairs each lookup query with its SQL, so creation, activation and closing
 * treat the lists alike.
 */
#include "maps/places/CadastroLugar.h"

#include "core/lib/USQL.h"
#include "maps/places/Lugares.h"

TfrmCadLugar::TfrmCadLugar(QWidget* owner, Definicao definicao)
    : TfrmCadBaseM1(owner), definicao_(definicao) {}

kdv::data::DataSet* TfrmCadLugar::novaLista(const char* nome, const QString& sql) {
    auto* ds = kdv::maps::novaConsulta(this, nome);
    listas_.append({ds, sql});
    return ds;
}

void TfrmCadLugar::leListas() {
    for (const Lista& l : listas_)
        kdv::SelectSQL(*l.ds, l.sql);
}

void TfrmCadLugar::FormCreate() {
    TfrmCadBaseM1::FormCreate();
    if (isClosed())
        return;
    leListas();
    // Cleared after the lists are read, so the window starts out unmodified.
    Modificado = false;
}

void TfrmCadLugar::Inicializa() {
    TfrmCadBaseM1::Inicializa();
    if (FlModo == QLatin1String("C"))
        leConsulta(codigoConsulta());
    kdv::forms::AplicaDireitos(*this, definicao_.direitos, CodModulo);
}

void TfrmCadLugar::leConsulta(int codigo) {
    leRegistro(QLatin1String(definicao_.campoChave), codigo);
}

void TfrmCadLugar::FormActivate() {
    TfrmCadBaseM1::FormActivate();
    leListas();
}

void TfrmCadLugar::FormClose() {
    TfrmCadBaseM1::FormClose();
    for (const Lista& l : listas_)
        l.ds->close();
}

void TfrmCadLugar::QueryPriBeforePost() {
    TfrmCadBaseM1::QueryPriBeforePost();
    kdv::maps::carimbaAlteracao(*QueryPri);
}

bool TfrmCadLugar::PostRegistro() {
    const int codigo =
        kdv::maps::GeraChave(*QueryPri, definicao_.campoChave, definicao_.campoChave);
    // GeraChave has shown its message by now, so the post just stops. An edit answers 0 and leaves
    // codigoGerado_ at the last drawn key.
    if (codigo < 0)
        return false;
    if (codigo > 0)
        codigoGerado_ = codigo;
    return TfrmCadBaseM1::PostRegistro();
}

bool TfrmCadLugar::pbPesquisaClick() {
    if (!TfrmCadBaseM1::pbPesquisaClick())
        return false;
    mostraPesquisa(criaPesquisa());
    return true;
}
