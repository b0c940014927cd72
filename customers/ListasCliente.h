#pragma once
// The lists kept on the customer window's tabs and written by their own buttons: alert e-mails
// per alert type ("Alertas"), the ZUP alerts ("ZUP/PPA"), the sender e-mails ("Remetente
// e-mail"), the document-operation translation ("De\Para Operação Docto") and the dashboards
// ("Dashboard"). One table of generic sub-register descriptors; each list's own rules are hooks.

#include <QList>
#include <QString>

class TfrmCadCliente;

namespace kdv::forms {
class SubCadastro;
struct DescricaoSubCadastro;
}  // namespace kdv::forms

namespace kdv::customers {

// The lists' names, as their data sets ("q" + name), grids ("gr" + name) and buttons are named.
inline constexpr const char* kListaAlertas = "ClienteAlerta";
inline constexpr const char* kListaZup = "AlertasZUP";
inline constexpr const char* kListaRemetentes = "RemetenteEmail";
inline constexpr const char* kListaTipoOperacao = "TipoOperacaoCli";
inline constexpr const char* kListaDashboard = "DashboardCliente";

void registraListas();

// The descriptor table of the five lists.
QList<forms::DescricaoSubCadastro> descricoesListasCliente();

// A list of the window by its name (nullptr before the tab is made).
forms::SubCadastro* listaCliente(const TfrmCadCliente& janela, const QString& nome);

}  // namespace kdv::customers
