-- Tracking technologies with their commands (composite 20 is sent as a block and a trunk lock),
-- a customer whose events are tied to the block, three vehicles and their monitorings (two
-- active, one cancelled), trips under a night-time rule.

INSERT INTO EmpRastreamento (CdEmpRastrea, flTpRastreador) VALUES
    (211, 0), (17803, 0), (37206, 0), (38315, 1), (164048, 0);

INSERT INTO CMD (CDCOMANDO, DSCMD, flTipo, flSupervisor, flVisualizaCMDComposto, flSitBloqueio,
    flSitBau, flSitDesengate, flSitSireneLed, flAlerta) VALUES
    (1, 'POSIÇÃO', 0, 0, 0, NULL, NULL, NULL, NULL, NULL),
    (5, 'BLOQUEIO', 0, 0, 0, 1, NULL, NULL, NULL, NULL),
    (6, 'DESBLOQUEIO', 0, 0, 0, 0, NULL, NULL, NULL, NULL),
    (10, 'TRAVA BAÚ', 0, 0, 0, NULL, 1, NULL, NULL, NULL),
    (11, 'DESTRAVA BAÚ', 0, 0, 0, NULL, 0, NULL, NULL, NULL),
    (12, 'PROÍBE DESENGATE', 0, 0, 0, NULL, NULL, 0, NULL, NULL),
    (15, 'LIGA SIRENE', 0, 0, 0, NULL, NULL, NULL, 1, NULL),
    (20, 'BLOQUEIO TOTAL', 1, 0, 1, NULL, NULL, NULL, NULL, NULL);

-- Autotrac units of level 2, Omnilink units (no level), Jabur units of unknown level.
INSERT INTO CMDEMPRASTR (cdComando, cdEmpRastrea, nrNivelOBC, dsCmdBin, flSuporteConf) VALUES
    (1, 211, '2', 'POS', 0), (5, 211, '2', 'BLQ1', 1), (6, 211, '2', 'BLQ0', 1),
    (10, 211, '2', 'BAU1', 0), (11, 211, '2', 'BAU0', 0), (20, 211, '2', '', 0),
    (1, 37206, '', '$POS', 0), (5, 37206, '', '$BLK,1', 0), (6, 37206, '', '$BLK,0', 0),
    (10, 37206, '', '$TRK,1', 0), (12, 37206, '', '$UNC,0', 0), (15, 37206, '', '$SRN,1', 0),
    (20, 37206, '', '', 0),
    (1, 17803, 'NULL', '>QPOS<', 0), (5, 17803, 'NULL', '>SBL1<', 0), (20, 17803, 'NULL', '', 0);

INSERT INTO CMDCOMPOSTO (cdCmd, cdCmdSimples, cdEmpRastrea, nrNivelOBC) VALUES
    (20, 5, 211, '2'), (20, 10, 211, '2'),
    (20, 5, 37206, ''), (20, 10, 37206, ''),
    (20, 5, 17803, 'NULL');

INSERT INTO Cliente (cdCli, dtRodarIniCli, dtRodarFimCli) VALUES
    (10, '1899-12-30 05:00:00.000', '1899-12-30 23:00:00.000');
INSERT INTO EventoComando (cdCli, cdComando, cdEvento) VALUES (10, 5, 31), (10, 5, 32), (10, 20, 33);

INSERT INTO GerRiscoCli (cdGerRiscoCli, dsNomeRegra, dtRodarIni, dtRodarFim) VALUES
    (1, 'RODAGEM NOTURNA', '1899-12-30 22:00:00.000', '1899-12-30 06:00:00.000');

INSERT INTO VEICULO (cdVeic, nrPlaca, cdEmpRastrea, cdEnderRastr, NrNivelSeg, nrContaEmpRastr)
VALUES
    (101, 'KDV1A01', 211, '300100', 2, '4410'),
    (102, 'KDV2B02', 37206, '700200', NULL, NULL),
    (103, 'KDV3C03', 17803, '550300', NULL, '88');

INSERT INTO VIAGEM (cdViag, cdGerRiscoCli, cdMonitViag, flSituacao, dtIni, dtPrevIni) VALUES
    (501, 1, 1001, 1, GETDATE(), GETDATE()), (502, 1, 1002, 1, GETDATE(), GETDATE());
INSERT INTO ViagMonit (cdMonit, cdViag) VALUES (1001, 501), (1002, 502);

INSERT INTO MONITORACAO (cdMonit, cdViag, cdEmpRastrea, cdEndRastr, nrPlacaVeic, flSituacao, cdCli,
    flTipoMonit, vlPosAntLat, vlPosAntLong, dtPosAnt, vlUltPosLat, vlUltPosLong, dtUltPos,
    flIgnicao, vlUltVelocTec, vlVelocTecAnt, flUltTpPos, flTpPosAnt, flVeicMov) VALUES
    (1001, 501, 211, '300100', 'KDV1A01', 1, 10, 0, -23.5505, -46.6333,
     DATEADD(MINUTE, -10, GETDATE()), -23.5605, -46.6433, DATEADD(MINUTE, -5, GETDATE()),
     1, 62, 58, 2, 2, 'M'),
    (1002, 502, 37206, '700200', 'KDV2B02', 1, 10, 0, -22.9068, -43.1729,
     DATEADD(MINUTE, -10, GETDATE()), -22.9068, -43.1729, DATEADD(MINUTE, -5, GETDATE()),
     0, 0, 0, 2, 2, 'P'),
    (1003, NULL, 17803, '550300', 'KDV3C03', 3, 10, 0, NULL, NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, NULL, NULL, NULL, NULL);

-- Macros: Autotrac's for account 4410 and Jabur's for account 88 with fill-in fields in each
-- syntax, Sascar's for every customer, one of Omnilink's.
INSERT INTO MacroCli (cdMacroCli, CdEmpRastrea, nrContaEmpRastr, nrMacro, nrVerMacro,
    dsMsgPadrao, dsMacroCli, flTipoMacro, dsMascara, cdCli, nrNivelOBC) VALUES
    (1, 211, '4410', 1, 1, 'INICIO DE VIAGEM', 'Início de viagem', 'E',
     'Início de viagem\Chegada prevista:_01100\Destino:_00020', 0, NULL),
    (2, 211, '4410', 2, 1, 'PARADA PROGRAMADA', 'Parada programada', 'E',
     'Parada programada\Data:_00900 Hora:_01100\Motivo:_00030', 0, NULL),
    (3, 211, '4410', 9, 1, 'REINICIO DE VIAGEM', 'Reinício de viagem', 'E',
     'Reinicie a viagem', 0, NULL),
    (4, 211, '4410', 20, 1, 'POSICAO RECEBIDA', 'Posição recebida', 'R', 'Posição', 0, NULL),
    (11, 17803, '88', 11, 0, NULL, 'Previsão de chegada', 'E',
     'Chegada prevista\3\3\Cidade\20\1\Confirme o recebimento', 0, NULL),
    (12, 17803, '88', 12, 0, NULL, 'Hodômetro', 'E', 'Hodômetro\7\0\Data da leitura\8\2\', 0,
     NULL),
    (21, 164048, NULL, 5, 0, NULL, 'Aguarde contato', 'E',
     'Aguarde contato da central
Não siga viagem', 0, NULL),
    (31, 37206, NULL, 3, 0, NULL, 'Posto', 'E', 'Dirija-se ao posto mais próximo', 0, NULL);
