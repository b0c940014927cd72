#pragma once
// The position-rate window's setting: a monitored trip with its tracking unit, and the window as
// the route viewer fills it.

#include <memory>

#include "core/lib/UDireitosAcesso.h"
#include "platform/forms/Forms.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/UMonitPPM.h"

namespace kdv::test {

// Monitoring 9 of trip 5 (customer 101, risk rule 2: 5 minutes inside risk areas, 15 outside),
// its unit 17001 of the given company on vehicle 1 (plate JAB0001, level 1). Jabur (17803) takes
// interval changes: 10 to 14 minutes is its command 18.
inline void unidade(ViagensFixture& f, int empresa) {
    f.db.exec(
        "INSERT INTO GerRiscoCli (cdGerRiscoCli, vlIntervMonitRisco, vlIntervMonitNorm) "
        "VALUES (2, 5, 15), (3, NULL, 30)");
    f.db.exec("UPDATE Cliente SET vlPPMPadrao = 20 WHERE cdCli = 101");
    f.viagem(5, {{"cdmonitviag", 9}, {"cdGerRiscoCli", 2}, {"flSituacao", 1}});
    f.db.exec(
        "INSERT INTO VEICULO (cdVeic, nrPlaca, cdEmpRastrea, cdEnderRastr, nrNivelSeg) "
        "VALUES (1, 'JAB0001', :e, '17001', '1')",
        {{"e", empresa}});
    f.db.exec(
        "INSERT INTO MONITORACAO (cdMonit, cdViag, cdEmpRastrea, cdEndRastr, nrPlacaVeic, "
        "flSituacao, vlIntervMonit) VALUES (9, 5, :e, '17001', 'JAB0001', 1, 30)",
        {{"e", empresa}});
    f.db.exec("INSERT INTO ViagMonit (cdMonit, cdViag) VALUES (9, 5)");
    f.db.exec("INSERT INTO EmpRastreamento (CdEmpRastrea, flAlteraFreqPPM) VALUES (17803, 1)");
    f.db.exec(
        "INSERT INTO CMD (CDCOMANDO, DSCMD) VALUES (18, 'Ppm 18'), (23, 'Ppm 23'), "
        "(74, 'Ppm 74')");
    f.db.exec(
        "INSERT INTO CMDEMPRASTR (cdComando, cdEmpRastrea, nrNivelOBC, dsCmdBin) VALUES "
        "(18, 17803, '1', 'ABC-7'), (23, 17803, '1', 'ABC-7'), (74, 17803, '1', 'ABC-7')");
    f.db.exec("INSERT INTO Contador (nmCampo, vlContador) VALUES ('cdMsgAutoTrac', 500)");
}

inline std::unique_ptr<TfrmMonitPPM> janelaPPM(int empresa, const QStringList& direitos = {
                                                                "300013003", "300013004"}) {
    ListaDireitosAcesso() = direitos;
    std::unique_ptr<TfrmMonitPPM> w(forms::Forms::create<TfrmMonitPPM>(nullptr));
    w->CdOp = 7;
    w->CdMonit = 9;
    w->CdViag = 5;
    w->CdEmpRastrea = empresa;
    w->CdCli = 101;
    w->CdEndRastr = "17001";
    w->NrPlaca = "JAB0001";
    return w;
}

}  // namespace kdv::test
