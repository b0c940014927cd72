-- The position interval of a monitored unit and what changes it: the interval in force and the
-- one asked for, the period of a position request, whether a tracking company accepts interval
-- changes, the trip's risk area and planned end, and the commands queued for the AutotracWeb
-- gateway.

-- Minutes between positions (vlIntervMonit), as the operation asked them (vlIntervMonitOper),
-- and the position-request period: its length in minutes and its start.
ALTER TABLE MONITORACAO ADD vlIntervMonit INT NULL;
ALTER TABLE MONITORACAO ADD vlIntervMonitOper INT NULL;
ALTER TABLE MONITORACAO ADD vlDuracaoPedPos INT NULL;
ALTER TABLE MONITORACAO ADD dtIniPedPos DATETIME NULL;

-- 1: the company's units take interval changes (NULL or 0: they do not).
ALTER TABLE EmpRastreamento ADD flAlteraFreqPPM INT NULL;

-- 1: the trip runs in a risk area; the planned end of the trip.
ALTER TABLE VIAGEM ADD flAreaRisco INT NULL;
ALTER TABLE VIAGEM ADD dtPrevFim DATETIME NULL;

-- A command handed to the AutotracWeb gateway beside its CMDVEIC row, matched by idExterno.
CREATE TABLE EnvioCMDAutoTrac (
    cdEnvioCMDAutoTrac INT IDENTITY(1,1) PRIMARY KEY,
    cdVeic INT NULL,
    CdEmpRastrea INT NULL,
    cdEndRastr VARCHAR(30) NULL,
    nrPlacaVeic VARCHAR(10) NULL,
    cdComando INT NULL,
    dsComando VARCHAR(500) NULL,
    dtComando DATETIME NULL,
    dtIncl DATETIME NULL,
    flSituacao INT NULL,
    idExterno INT NULL,
    CdOp INT NULL
);
CREATE INDEX IX_ENVIOCMDAUTOTRAC_IDEXTERNO ON EnvioCMDAutoTrac (idExterno);
