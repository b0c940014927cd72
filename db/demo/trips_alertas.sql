-- Alerts on the monitorings of the web-route trips (open them from the route viewer's
-- "Alertas"): on monitoring 2001 (trips 602 and 606 of customer 101) alerts in every situation,
-- two pending stops (type 2, listed once), a trip not started (8) and a late position (1012)
-- that the system closes, an open door that the customer requires a non-conformity for, a
-- rescheduled security-level alert (1310) and closed ones; one alert on monitoring 2003. Action
-- types with their default texts and a few actions.

INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf, flEnvioImediato,
    flPermiteEncerrarViagem, flPermiteDistancia, flPermiteTempo) VALUES
    (8, 'VIAGEM NÃO INICIADA', 0, NULL, 0, 0, 0),
    (1012, 'POSIÇÃO EM ATRASO', 0, NULL, 0, 0, 0),
    (1310, 'NÍVEL DE SEGURANÇA NÃO CONFIGURADO', 0, NULL, 0, 0, 0);
UPDATE TipoNConf SET vlPrioridade = 3 WHERE cdTpNConf IN (1, 3);
UPDATE TipoNConf SET vlPrioridade = 2 WHERE cdTpNConf IN (2, 1310);
UPDATE TipoNConf SET vlPrioridade = 1 WHERE cdTpNConf IN (8, 1012);

INSERT INTO tipoacao (cdtpacao, dstpacao, dstextopadrao) VALUES
    (1, 'CONTATO COM O MOTORISTA', 'CONTATO TELEFÔNICO COM O MOTORISTA: '),
    (2, 'CONTATO COM O CLIENTE', 'CLIENTE INFORMADO POR TELEFONE: '),
    (3, 'VERIFICAÇÃO NO MAPA', 'POSIÇÃO VERIFICADA NO MAPA: '),
    (4, 'ACIONAMENTO DE PRONTA RESPOSTA', 'PRONTA RESPOSTA ACIONADA: '),
    (24, 'NÃO CONFORMIDADE', NULL);

INSERT INTO OPPAS (CDOP, CDPAS) VALUES (1, 1), (3, 1);

-- Customer 101 requires a non-conformity (carga avariada, 11) for an open door (3), or one of
-- two justifications for raising none.
INSERT INTO CliGeraNConfAlerta (cdCli, cdTpNConf) VALUES (101, 3);
INSERT INTO CliNConfAnulaAlerta (cdCliGeraNConfAlerta, cdtpnconf)
SELECT cdCliGeraNConfAlerta, 11 FROM CliGeraNConfAlerta WHERE cdCli = 101 AND cdTpNConf = 3;
INSERT INTO JustificaNConfAlerta (cdJustificaNConfAlerta, dsJustificaNConfAlerta) VALUES
    (1, 'ALARME FALSO CONFIRMADO COM O MOTORISTA'),
    (2, 'PORTA ABERTA NA DOCA DO CLIENTE');
INSERT INTO CliGeraNConfAlertaJust (cdCliGeraNConfAlerta, cdJustificaNConfAlerta)
SELECT cdCliGeraNConfAlerta, j.cdJustificaNConfAlerta FROM CliGeraNConfAlerta, JustificaNConfAlerta j
WHERE cdCli = 101 AND cdTpNConf = 3;

SET IDENTITY_INSERT NConf ON;
INSERT INTO NConf (cdNConf, cdTpNConf, cdOpIncl, CdOp, cdOpBaixa, cdmot, dtnconf, dtIncl, dtAlter,
    dtBaixa, dtExpir, mmNConf, flSituacao, vlPrioridade) VALUES
    (101, 2, 0, 0, NULL, 1, DATEADD(MINUTE, -190, GETDATE()), DATEADD(MINUTE, -190, GETDATE()),
     DATEADD(MINUTE, -190, GETDATE()), NULL, NULL, 'VEÍCULO PARADO HÁ 40 MINUTOS FORA DE PONTO DE APOIO.',
     0, 2),
    (102, 2, 0, 0, NULL, 1, DATEADD(MINUTE, -35, GETDATE()), DATEADD(MINUTE, -35, GETDATE()),
     DATEADD(MINUTE, -35, GETDATE()), NULL, NULL, 'VEÍCULO PARADO HÁ 25 MINUTOS EM ACOSTAMENTO.',
     NULL, 2),
    (103, 8, 0, 0, NULL, 1, DATEADD(MINUTE, -300, GETDATE()), DATEADD(MINUTE, -300, GETDATE()),
     DATEADD(MINUTE, -300, GETDATE()), NULL, NULL, 'VIAGEM 602 NÃO INICIADA NO HORÁRIO PREVISTO.',
     0, 1),
    (104, 1012, 0, 1, NULL, 1, DATEADD(MINUTE, -120, GETDATE()), DATEADD(MINUTE, -120, GETDATE()),
     DATEADD(MINUTE, -100, GETDATE()), NULL, NULL, 'SEM POSIÇÃO HÁ MAIS DE 30 MINUTOS.', 6, 1),
    (105, 3, 0, 0, NULL, 1, DATEADD(MINUTE, -50, GETDATE()), DATEADD(MINUTE, -50, GETDATE()),
     DATEADD(MINUTE, -50, GETDATE()), NULL, NULL, 'SENSOR DA PORTA DO BAÚ ABERTO EM MOVIMENTO.', 0,
     3),
    (106, 1310, 0, 1, NULL, 1, DATEADD(MINUTE, -400, GETDATE()), DATEADD(MINUTE, -400, GETDATE()),
     DATEADD(MINUTE, -380, GETDATE()), NULL, DATEADD(MINUTE, 120, GETDATE()),
     'NÍVEL DE SEGURANÇA DO VEÍCULO NÃO CONFIGURADO.', 7, 2),
    (107, 1, 1, 1, 1, 1, DATEADD(MINUTE, -600, GETDATE()), DATEADD(MINUTE, -600, GETDATE()),
     DATEADD(MINUTE, -560, GETDATE()), DATEADD(MINUTE, -560, GETDATE()), NULL,
     'DESVIO DE 3 KM PARA ABASTECIMENTO.', 10, 3),
    (108, 3, 0, 1, 1, 1, DATEADD(MINUTE, -900, GETDATE()), DATEADD(MINUTE, -900, GETDATE()),
     DATEADD(MINUTE, -880, GETDATE()), DATEADD(MINUTE, -880, GETDATE()), NULL,
     'PORTA DO BAÚ ABERTA NA DOCA DE CARREGAMENTO.', 10, 3),
    (109, 1, 0, 0, NULL, 9, DATEADD(MINUTE, -80, GETDATE()), DATEADD(MINUTE, -80, GETDATE()),
     DATEADD(MINUTE, -80, GETDATE()), NULL, NULL, 'VEÍCULO FORA DA ROTA PREVISTA.', 0, 3);
SET IDENTITY_INSERT NConf OFF;
UPDATE NConf SET cdJustificaNConfAlerta = 2 WHERE cdNConf = 108;
INSERT INTO MonitNConf (cdMonit, cdViag, cdNConf, flSituacao, cdTpNConf, dtIncl, CdOp) VALUES
    (2001, 606, 101, 0, 2, DATEADD(MINUTE, -190, GETDATE()), 0),
    (2001, 606, 102, NULL, 2, DATEADD(MINUTE, -35, GETDATE()), 0),
    (2001, 602, 103, 0, 8, DATEADD(MINUTE, -300, GETDATE()), 0),
    (2001, 606, 104, 6, 1012, DATEADD(MINUTE, -120, GETDATE()), 0),
    (2001, 606, 105, 0, 3, DATEADD(MINUTE, -50, GETDATE()), 0),
    (2001, 606, 106, 7, 1310, DATEADD(MINUTE, -400, GETDATE()), 0),
    (2001, 606, 107, 10, 1, DATEADD(MINUTE, -600, GETDATE()), 1),
    (2001, 606, 108, 10, 3, DATEADD(MINUTE, -900, GETDATE()), 0),
    (2003, 608, 109, 0, 1, DATEADD(MINUTE, -80, GETDATE()), 0);

INSERT INTO NConfAcao (cdNConf, dtAcao, dtIncl, CdOp, dtAlter, dsAcao, cdTpAcao) VALUES
    (104, DATEADD(MINUTE, -100, GETDATE()), DATEADD(MINUTE, -100, GETDATE()), 1,
     DATEADD(MINUTE, -100, GETDATE()), 'POSIÇÃO VERIFICADA NO MAPA: ÚLTIMA POSIÇÃO NA DUTRA, KM 160.', 3),
    (104, DATEADD(MINUTE, -95, GETDATE()), DATEADD(MINUTE, -95, GETDATE()), 1,
     DATEADD(MINUTE, -95, GETDATE()), 'CONTATO TELEFÔNICO COM O MOTORISTA: [12:05] SEM SINAL NA SERRA [12:20] RETORNOU.', 1),
    (106, DATEADD(MINUTE, -380, GETDATE()), DATEADD(MINUTE, -380, GETDATE()), 1,
     DATEADD(MINUTE, -380, GETDATE()), 'ALERTA REAGENDADO PELO OPERADOR.', 2),
    (107, DATEADD(MINUTE, -570, GETDATE()), DATEADD(MINUTE, -570, GETDATE()), 1,
     DATEADD(MINUTE, -570, GETDATE()), 'CONTATO TELEFÔNICO COM O MOTORISTA: PAROU PARA ABASTECER.', 1);

UPDATE MONITORACAO SET vlNivelAlerta = 3 WHERE cdMonit IN (2001, 2003);
