#pragma once
// A contract copied into the ERP's export tables (SZ7010 header, SZ8010 items and services of
// packages, SZ9010 services inside packages) and marked exported. The window's export and the
// database's bulk export run the same statements, on :CDCLI and :CDCONTRATO.

#include <QString>
#include <QStringList>
#include <functional>

namespace kdv {

// The inserts, in their order, with the ERP tables' four-part names (ConfiguracaoERPError when
// the settings cannot name them). Only a contract of billing company 1 yields rows; services
// with FLEXPORTARERP 0 and their package services are left out; a row the ERP table already
// holds for the branch, contract and item is not inserted again.
QStringList InsercoesContratoERP();
// The exported marks of the contract, its items and its package services.
QStringList MarcasContratoExportado();

// What the export runs its statements through: a connection of the program, or a procedure's
// context.
struct ExecutorExportacao {
    std::function<void(const QString& sql)> executa;  // with the contract's parameters
    // Runs the body all or nothing.
    std::function<void(const std::function<void()>& corpo)> emTransacao;
};

// Every insert, each on its own; then, once all succeeded, the marks in one transaction. A
// failure stops the export with the marks unset, so the next export tries the contract again
// and finds the rows already sent.
void ExportaContratoParaERP(const ExecutorExportacao& executor);

// The ERP's customer table of a billing company (empty for a company without one).
QString TabelaClientesERP(int empresa);

}  // namespace kdv
