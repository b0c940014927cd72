/*
 * Holds the values a new customer row starts with and writes them into it. They stand in one table
 * of column and value pairs, the long RTF text among them, so a new default is one more table
 * entry and needs no other code. aplicaPadroesSistema walks that table and sets the fields by
 * name. It neither opens the insert nor posts the row: both are left to the caller, and the values
 * stay pending in the row until the post.
 */
#include "customers/PadroesNovoCliente.h"

#include "platform/data/DataSet.h"

namespace kdv::customers {

// The recommendations printed on a trip authorization, as an RTF document: 23 lines, each ended by
// CR LF. Item 10 is set off from its text by three blanks where the others use a tab.
const char* const kTextoAEPadrao =
    R"({\rtf1\ansi\ansicpg1252\deff0\deflang1046{\fonttbl{\f0\fswiss\fprq2\fcharset0 Arial;}{\f1\froman\fprq2\fcharset0 Times New Roman;}{\f2\fnil\fcharset0 Calibri;}})"
    "\r\n"
    R"({\colortbl ;\red8\green0\blue0;\red255\green0\blue0;})"
    "\r\n"
    R"({\*\generator Msftedit 5.41.21.2510;}\viewkind4\uc1\pard\cf1\b\f0\fs20 Recomenda\'e7\'f5es durante o transporte\cf0\b0\f1\fs24\par)"
    "\r\n"
    R"(\f0\fs20\par)"
    "\r\n"
    R"(Objetivando zelar por sua seguran\'e7a e a integridade das mercadorias transportadas, a \b TarVello\b0  lembra os seguintes procedimentos:\f1\fs24\par)"
    "\r\n"
    R"(\f0\fs20\par)"
    "\r\n"
    R"(1.\tab Informar \b via macro,\b0  in\'edcio de viagem, todas as paradas, rein\'edcio, chegada ao cliente e fim de viagem.\f1\fs24\par)"
    "\r\n"
    R"(\f0\fs20 2.\tab Portar documentos pessoais exigidos para o transporte ou manuseio de cargas;\f1\fs24\par)"
    "\r\n"
    R"(\f0\fs20 3.\tab Conferir a guia de Autoriza\'e7\'e3o de Embarque e plano de rotas e paradas antes do in\'edcio do transporte;\f1\fs24\par)"
    "\r\n"
    R"(\f0\fs20 4.\tab N\'e3o realizar paradas em locais que n\'e3o estejam relacionados nesta autoriza\'e7\'e3o de embarque e parar somente em locais homologados ou em postos policiais;\f1\fs24\par)"
    "\r\n"
    R"(\f0\fs20 5.\tab Ao sinal de qualquer perigo contate imediatamente a Central TarVello a fim de que sejam tomadas provid\'eancias para sua seguran\'e7a;\f1\fs24\par)"
    "\r\n"
    R"(\f0\fs20 6.\tab Mantenha-se permanentemente atento \'e0 movimenta\'e7\'e3o da estrada, principalmente \'e0s ultrapassagens por ve\'edculos que o possam estar seguindo;\f1\fs24\par)"
    "\r\n"
    R"(\f0\fs20 7.\tab Em trechos nos quais a velocidade precisar ser reduzida devido ao tr\'e1fego intenso ou \'e0 exist\'eancia de lombadas, redobre a aten\'e7\'e3o e mantenha as portas travadas e vidros levantados;\f1\fs24\par)"
    "\r\n"
    R"(\f0\fs20 8.\tab Em situa\'e7\'f5es de emerg\'eancia, tais como avarias ou acidentes, entre em contato imediato com a Central TarVello para receber orienta\'e7\'e3o sobre como agir;\f1\fs24\par)"
    "\r\n"
    R"(\f0\fs20 9.\tab Respeitar os limites de velocidade, a sinaliza\'e7\'e3o da via, o hor\'e1rio permitido para rodagem bem como as horas de trabalho previstas na legisla\'e7\'e3o;\f1\fs24\par)"
    "\r\n"
    R"(\f0\fs20 10.   Em caso de sinistro, registrar o B.O. na delegacia da ocorr\'eancia ou a mais pr\'f3xima.\f1\fs24\par)"
    "\r\n"
    R"(\pard\li1068\cf2\b\f0\fs20\par)"
    "\r\n"
    R"(\par)"
    "\r\n"
    R"(\cf0 Tenha sempre em m\'e3os a autoriza\'e7\'e3o de embarque.\b0\f1\fs24\par)"
    "\r\n"
    R"(\f0\fs20\par)"
    "\r\n"
    R"(\b Zele por sua seguran\'e7a, de seu ve\'edculo e das mercadorias transportadas. \b0\f1\fs24\par)"
    "\r\n"
    R"(\pard\sa200\sl276\slmult1\lang22\f2\fs22\par)"
    "\r\n"
    R"(})"
    "\r\n";

namespace {

// One default: a column's name and what goes into it. The value is a QVariant so that numbers and
// the RTF text can share one table.
struct Padrao {
    // Points at a string literal, which outlives the table; it is read as Latin-1 when the field
    // is looked up.
    const char* coluna;
    QVariant valor;
};

// The suite's defaults of a new customer's row, applied over those of the row itself.
const std::vector<Padrao>& padroes() {
    // Built on the first call and kept for the rest of the run, so the RTF text is converted once.
    // That text spells its accented letters as RTF escapes, such as \'e7, so fromLatin1 meets
    // plain ASCII and loses nothing.
    static const std::vector<Padrao> p = {
        {"flGpsPamcary", 0},
        {"flEnviaResultPesq", 1},
        {"flDestobrigatorio", 1},
        {"flObrigaDocAE", 1},
        {"flGravaDestAuto", 1},
        {"flDesativaMirdal", 1},
        {"FLENVIAREINCIDENTESBIS", 1},
        {"flNPermAEcomAE", 1},
        {"vlQtViagSimultaneas", 1},
        {"hrVerificaUltimaPosicaoVeic", 360},
        {"FLPERMITECANCELARDOC", 1},
        {"flPermiteCancelarDocNovo", 1},
        {"QTDIASCANCELARDOC", 90},
        {"qtDiasCancelarDocNovo", 90},
        {"flEnviaNconfViag", 1},
        {"flTpOpPadrao", 1},
        {"flPermiteCadastroAutoAlvo", 1},
        {"vlRaioAlvoPadrao", 400},
        {"flTrataExpCad", 1},
        {"flLerAutoMacrosSemViag", 1},
        {"flLerAutoAlarmesSemViag", 1},
        {"vlPPMPadrao", 60},
        {"vlIntervMonitBloq", 70},
        {"dsMsgAETexto", QString::fromLatin1(kTextoAEPadrao)},
    };
    return p;
}

}  // namespace

void aplicaPadroesSistema(data::DataSet& cliente) {
    // Writes without looking at what the field holds, so this has to run after the row's own
    // defaults or those would win. The values steer the window too: hrVerificaUltimaPosicaoVeic at
    // 360 is above 0, so mostraPares ticks ckBloqueioSemSinal for the new row.
    for (const Padrao& p : padroes())
        cliente.fieldByName(QLatin1String(p.coluna)).setValue(p.valor);
}

}  // namespace kdv::customers
