-- Trip authorizations for the consult (F1): fifteen trips of the demo group's customers 10, 101,
-- 102 and 103 in every state (one without a state), with drivers, products, routes drawn on the
-- vector map (type 1) and on the web page (type 2), route changes, and seven monitorings in the
-- states 1 to 4. Trip 615 belongs to customer 104, outside the group, and is never listed.
-- Search, for instance, by customer ALIMENTOS BOA MESA with a period around today, by plate
-- ABC1D23 or by the driver JOÃO CARLOS PEREIRA. Dates are relative to the day the demo is
-- built. The trip windows' "300" rights go to the demo group.

INSERT INTO GRUPOUSUARIOCLI (cdGrupo, cdCli)
SELECT g.cdgrupo, c.cdCli FROM grupousuario g, Cliente c
WHERE g.dsNomeGrupo = 'DEMONSTRAÇÃO' AND c.cdCli IN (10, 101, 102, 103);

-- Customer 10 (the command demo's) is an active customer too.
UPDATE Cliente SET flsituacao = 1 WHERE cdCli = 10 AND flsituacao IS NULL;

INSERT INTO Transp (cdTransp) VALUES (50);

INSERT INTO rota (cdRota, dsRota, flTipoRota) VALUES
    (1, 'SÃO PAULO - CURITIBA (BR-116)', 1),
    (2, 'CAMPINAS - RIO DE JANEIRO (VIA DUTRA)', 2),
    (3, 'SÃO PAULO - BELO HORIZONTE (FERNÃO DIAS)', 2),
    (4, 'GUARULHOS - PORTO ALEGRE (LITORAL)', 1);

INSERT INTO Produtos (cdProd, dsProd) VALUES
    (1, 'ALIMENTOS'), (2, 'BEBIDAS'), (3, 'ELETRÔNICOS'), (4, 'MEDICAMENTOS'),
    (5, 'PEÇAS AUTOMOTIVAS'), (6, 'PRODUTOS DE LIMPEZA');

-- A monitoring's last position is its newest reported position (monithistpos): 2001 by Campinas
-- (trips_posicoes.sql), 2002 on the Dutra (trips_vetorial.sql).
INSERT INTO MONITORACAO (cdMonit, cdViag, cdEmpRastrea, cdEndRastr, nrPlacaVeic, flSituacao, cdCli,
    vlUltPosLat, vlUltPosLong, dtUltPos, DTINIMONIT, DTFIMMONIT) VALUES
    (2001, 606, 17803, '123456', 'ABC1D23', 1, 101, -22.9056, -47.0568,
     DATEADD(MINUTE, -3, GETDATE()), DATEADD(day, -1, GETDATE()), DATEADD(day, 4, GETDATE())),
    (2002, 607, 211, '2345678', 'QRS9012', 1, 102, -23.2300, -46.0000,
     DATEADD(MINUTE, -10, GETDATE()), DATEADD(hour, -20, GETDATE()), DATEADD(day, 3, GETDATE())),
    (2003, 608, 211, '1234567', 'DEF4567', 2, 103, -22.7250, -45.1130,
     DATEADD(hour, -3, GETDATE()), DATEADD(day, -2, GETDATE()), DATEADD(day, 1, GETDATE())),
    (2004, 612, 37206, 'OM00012345', 'GHI8J90', 3, 101, NULL, NULL, NULL,
     DATEADD(day, -6, GETDATE()), DATEADD(day, -5, GETDATE())),
    (2005, 611, 17803, '654321', 'JKL2345', 4, 10, -30.0346, -51.2177,
     DATEADD(day, -8, GETDATE()), DATEADD(day, -12, GETDATE()), DATEADD(day, -8, GETDATE())),
    (2006, 614, 211, '3456789', 'MNO6P78', 1, 10, -23.0035, -47.1340,
     DATEADD(MINUTE, -2, GETDATE()), DATEADD(hour, -6, GETDATE()), DATEADD(day, 2, GETDATE())),
    (2007, 604, 17803, '654321', 'JKL2345', 1, 103, -23.4543, -46.5333,
     DATEADD(MINUTE, -30, GETDATE()), DATEADD(day, 1, GETDATE()), DATEADD(day, 3, GETDATE()));

INSERT INTO VIAGEM (cdViag, cdMonitViag, flSituacao, CdCli, CdTransp, cdEmpRastrea, cdEndRastr,
    nrPlacaCavalo, nrPlacaCarreta, cdMot1, nrCPFMot1, cdMot2, nrCPFMot2, cdCidOrig, CdCidDest,
    cdRota, dtPrevIni, dtPrevFim, dtIni, dtFim, dtIncl, CdOpIncl, cdOpInicio, CdOpEncerra,
    cdOpCancela, dsMotivoCancela, vlCarga, vlCargaOriginal) VALUES
    (601, 2001, NULL, 101, 50, 17803, '123456', 'ABC1D23', 'BRA2E19', 1, '12345678909', NULL,
     NULL, 3550308, 4106902, 1, DATEADD(day, 5, GETDATE()), DATEADD(day, 6, GETDATE()), NULL,
     NULL, GETDATE(), 1, NULL, NULL, NULL, NULL, CAST('180000' AS MONEY), CAST('180000' AS MONEY)),
    (602, 2001, 0, 101, 50, 17803, '123456', 'ABC1D23', 'BRA2E19', 1, '12345678909', 2,
     '23456789173', 3509502, 3304557, 2, DATEADD(day, 2, GETDATE()), DATEADD(day, 3, GETDATE()),
     NULL, NULL, GETDATE(), 1, NULL, NULL, NULL, NULL, CAST('95000.5' AS MONEY), CAST('95000.5' AS MONEY)),
    (603, 2006, 0, 102, 50, 211, '3456789', 'MNO6P78', NULL, 3, '34567891228', NULL, NULL,
     3550308, 3106200, 3, DATEADD(day, 1, GETDATE()), DATEADD(day, 2, GETDATE()), NULL, NULL,
     DATEADD(day, -1, GETDATE()), 1, NULL, NULL, NULL, NULL, CAST('240000' AS MONEY), CAST('250000' AS MONEY)),
    (604, 2007, 0, 103, NULL, 17803, '654321', 'JKL2345', NULL, 4, '45678912364', NULL, NULL,
     3518800, 4205407, NULL, DATEADD(day, 1, GETDATE()), DATEADD(day, 3, GETDATE()), NULL, NULL,
     GETDATE(), 1, NULL, NULL, NULL, NULL, CAST('62000' AS MONEY), CAST('62000' AS MONEY)),
    (605, 2002, 0, 10, 50, 211, '2345678', 'QRS9012', NULL, 7, '78912345664', 7, '78912345664',
     3518800, 4314902, 4, DATEADD(day, 2, GETDATE()), DATEADD(day, 4, GETDATE()), NULL, NULL,
     GETDATE(), 1, NULL, NULL, NULL, NULL, CAST('310000' AS MONEY), CAST('310000' AS MONEY)),
    (606, 2001, 1, 101, 50, 17803, '123456', 'ABC1D23', 'BRA2E19', 1, '12345678909', NULL, NULL,
     3550308, 4106902, 2, DATEADD(day, -1, GETDATE()), DATEADD(hour, 4, GETDATE()),
     DATEADD(hour, -23, GETDATE()), NULL, DATEADD(day, -2, GETDATE()), 1, 1, NULL, NULL, NULL,
     CAST('150000' AS MONEY), CAST('150000' AS MONEY)),
    (607, 2002, 1, 102, 50, 211, '2345678', 'QRS9012', NULL, 6, '67891234582', 8, '89123456728',
     3550308, 4106902, 1, DATEADD(hour, -20, GETDATE()), DATEADD(hour, 10, GETDATE()),
     DATEADD(hour, -19, GETDATE()), NULL, DATEADD(day, -1, GETDATE()), 1, 1, NULL, NULL, NULL,
     CAST('420000' AS MONEY), CAST('400000' AS MONEY)),
    (608, 2003, 1, 103, NULL, 211, '1234567', 'DEF4567', NULL, 9, '91234567873', NULL, NULL,
     3509502, 3304557, 2, DATEADD(day, -2, GETDATE()), DATEADD(day, -1, GETDATE()),
     DATEADD(day, -2, GETDATE()), NULL, DATEADD(day, -3, GETDATE()), 1, 1, NULL, NULL, NULL,
     CAST('88000' AS MONEY), CAST('88000' AS MONEY)),
    (609, 2005, 2, 101, 50, 17803, '654321', 'JKL2345', NULL, 5, '56789123482', NULL, NULL,
     3550308, 3509502, NULL, DATEADD(day, -12, GETDATE()), DATEADD(day, -11, GETDATE()),
     DATEADD(day, -12, GETDATE()), DATEADD(day, -11, GETDATE()), DATEADD(day, -13, GETDATE()), 1,
     1, 1, NULL, NULL, CAST('45000' AS MONEY), CAST('45000' AS MONEY)),
    (610, 2005, 2, 102, 50, 17803, '654321', 'JKL2345', NULL, 5, '56789123482', NULL, NULL,
     3509502, 4106902, 1, DATEADD(day, -11, GETDATE()), DATEADD(day, -10, GETDATE()),
     DATEADD(day, -11, GETDATE()), DATEADD(day, -10, GETDATE()), DATEADD(day, -12, GETDATE()), 1,
     1, 1, NULL, NULL, CAST('73000' AS MONEY), CAST('73000' AS MONEY)),
    (611, 2005, 2, 10, 50, 17803, '654321', 'JKL2345', NULL, 5, '56789123482', 4,
     '45678912364', 4106902, 4314902, 4, DATEADD(day, -10, GETDATE()),
     DATEADD(day, -8, GETDATE()), DATEADD(day, -10, GETDATE()), DATEADD(day, -8, GETDATE()),
     DATEADD(day, -11, GETDATE()), 1, 1, 1, NULL, NULL, CAST('128000' AS MONEY), CAST('128000' AS MONEY)),
    (612, 2004, 3, 101, 50, 37206, 'OM00012345', 'GHI8J90', NULL, 2, '23456789173', NULL, NULL,
     3550308, 3106200, 3, DATEADD(day, -6, GETDATE()), DATEADD(day, -5, GETDATE()), NULL, NULL,
     DATEADD(day, -7, GETDATE()), 1, NULL, NULL, 1, 'CARGA REMANEJADA PARA OUTRO VEÍCULO',
     CAST('56000' AS MONEY), CAST('56000' AS MONEY)),
    (613, 2004, 3, 102, NULL, 37206, 'OM00012345', 'GHI8J90', NULL, 2, '23456789173', NULL,
     NULL, 3106200, 2927408, NULL, DATEADD(day, -5, GETDATE()), DATEADD(day, -3, GETDATE()), NULL,
     NULL, DATEADD(day, -7, GETDATE()), 1, NULL, NULL, 1, 'PEDIDO CANCELADO PELO CLIENTE', CAST('99000' AS MONEY),
     CAST('99000' AS MONEY)),
    (614, 2006, 1, 10, 50, 211, '3456789', 'MNO6P78', 'BRA2E19', 10, '13579246828', NULL, NULL,
     3509502, 5208707, 3, DATEADD(hour, -6, GETDATE()), DATEADD(day, 1, GETDATE()),
     DATEADD(hour, -5, GETDATE()), NULL, DATEADD(day, -1, GETDATE()), 1, 1, NULL, NULL, NULL,
     CAST('205000' AS MONEY), CAST('205000' AS MONEY)),
    (615, 2004, 3, 104, 50, 37206, 'OM00012345', 'GHI8J90', NULL, 3, '34567891228', NULL, NULL,
     3548708, 3550308, NULL, DATEADD(day, -6, GETDATE()), DATEADD(day, -6, GETDATE()), NULL,
     NULL, DATEADD(day, -8, GETDATE()), 1, NULL, NULL, 1, 'VEÍCULO INDISPONÍVEL', CAST('30000' AS MONEY), CAST('30000' AS MONEY));

INSERT INTO ViagMonit (cdMonit, cdViag) VALUES
    (2001, 601), (2001, 602), (2001, 606), (2002, 605), (2002, 607), (2003, 608), (2004, 612),
    (2004, 613), (2004, 615), (2005, 609), (2005, 610), (2005, 611), (2006, 603), (2006, 614),
    (2007, 604);

INSERT INTO viagprod (cdViag, cdProd) VALUES
    (601, 1), (601, 2), (602, 2), (603, 3), (604, 4), (605, 5), (605, 6), (606, 1), (607, 3),
    (607, 4), (608, 6), (609, 1), (610, 2), (611, 5), (612, 3), (613, 4), (614, 1), (614, 2),
    (614, 6), (615, 5);

INSERT INTO viaghistrota (cdViag, cdRota, dtIncl, cdOp) VALUES
    (606, 1, DATEADD(day, -2, GETDATE()), 1),
    (606, 2, DATEADD(hour, -22, GETDATE()), 1),
    (607, 4, DATEADD(day, -1, GETDATE()), 1),
    (607, 1, DATEADD(hour, -18, GETDATE()), 1),
    (614, 3, DATEADD(day, -1, GETDATE()), 1);

-- Group 0 stands for the demo group until the rows are in.
INSERT INTO APLGRUPO (CDGRUPO, CDAPL) VALUES
    (0, '300001005'), (0, '300001048'), (0, '300002001'), (0, '300002002'), (0, '300002003'),
    (0, '300002009'), (0, '300003001'), (0, '300003002'), (0, '300003006'), (0, '300003009'),
    (0, '300003010'), (0, '300003011'), (0, '300004001'), (0, '300010001'), (0, '300010002'),
    (0, '300010003'), (0, '300010004'), (0, '300010005'), (0, '300010006'), (0, '300013002'),
    (0, '300013003'), (0, '300013004'), (0, '300013011'), (0, '300013013'), (0, '300013014'),
    (0, '300013015'), (0, '300013016'), (0, '300013017'), (0, '300013018'), (0, '300013020'),
    (0, '300013040'), (0, '300014001'), (0, '300014002');
UPDATE APLGRUPO SET CDGRUPO = (SELECT cdgrupo FROM grupousuario WHERE dsNomeGrupo = 'DEMONSTRAÇÃO')
WHERE CDGRUPO = 0;
