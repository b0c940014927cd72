-- The vector route viewer (a trip whose route is not a web route, "Visualiza Rota" of the consult
-- under a program name other than Korvid): trip 607 on route 1 gets the path of its three
-- stretches along the Dutra and a reference point; monitoring 2002 positions of each type on the
-- first stretch over the last ten hours; two route-deviation reports, one of the vehicle
-- returning; a shadow area of the tracking company 211; two support points by the last position,
-- one of the trip (PA1) and one also homologated for customer 102 (PA2). Route 4 is drawn as a
-- corridor polygon.
INSERT INTO PONTOSTRECHO (CDPONTO, CDTRECHO, VLSEQ, VLLAT, VLLONG, FLTIPOPONTO, FLRISCO, CDREF,
    CDOP, DTINCL) VALUES
    (201, 1, 3, -23.5200, -46.6200, 0, 0, NULL, 1, GETDATE()),
    (202, 1, 4, -23.4400, -46.4900, 0, 1, NULL, 1, GETDATE()),
    (203, 1, 5, -23.4389, -46.4861, 2, 0, 3, 1, GETDATE()),
    (204, 1, 6, -23.3000, -46.2000, 0, 0, NULL, 1, GETDATE()),
    (205, 1, 7, -23.1900, -45.8800, 0, 0, NULL, 1, GETDATE()),
    (206, 2, 3, -23.1900, -45.8800, 0, 0, NULL, 1, GETDATE()),
    (207, 2, 4, -22.9800, -45.5500, 0, 0, NULL, 1, GETDATE()),
    (208, 2, 5, -22.8000, -45.1900, 0, 1, NULL, 1, GETDATE()),
    (209, 2, 6, -22.4700, -44.4500, 0, 0, NULL, 1, GETDATE()),
    (210, 3, 3, -22.4700, -44.4500, 0, 0, NULL, 1, GETDATE()),
    (211, 3, 4, -22.6000, -43.8000, 0, 0, NULL, 1, GETDATE()),
    (212, 3, 5, -22.8000, -43.3500, 0, 0, NULL, 1, GETDATE()),
    (213, 3, 6, -22.9000, -43.2000, 0, 0, NULL, 1, GETDATE());
UPDATE Contador SET vlContador = 300 WHERE nmCampo = 'CDPONTO' AND vlContador < 300;

INSERT INTO monithistpos (cdMonit, dtPos, vlLat, vlLong, flIgnicao, vlVelocidade, flTpPos, dtReceb,
    dtIncl) VALUES
    (2002, DATEADD(minute, -600, GETDATE()), -23.5150, -46.6050, 1, 60, 1, DATEADD(minute, -599, GETDATE()), DATEADD(minute, -599, GETDATE())),
    (2002, DATEADD(minute, -540, GETDATE()), -23.4900, -46.5600, 1, 72, 3, DATEADD(minute, -539, GETDATE()), DATEADD(minute, -539, GETDATE())),
    (2002, DATEADD(minute, -480, GETDATE()), -23.4600, -46.5100, 1, 80, 4, DATEADD(minute, -479, GETDATE()), DATEADD(minute, -479, GETDATE())),
    (2002, DATEADD(minute, -420, GETDATE()), -23.4300, -46.4500, 1, 85, 5, DATEADD(minute, -419, GETDATE()), DATEADD(minute, -419, GETDATE())),
    (2002, DATEADD(minute, -360, GETDATE()), -23.4000, -46.3900, 1, 78, 0, DATEADD(minute, -359, GETDATE()), DATEADD(minute, -359, GETDATE())),
    (2002, DATEADD(minute, -300, GETDATE()), -23.3700, -46.3300, 1, 82, 1, DATEADD(minute, -299, GETDATE()), DATEADD(minute, -299, GETDATE())),
    (2002, DATEADD(minute, -240, GETDATE()), -23.3400, -46.2700, 0, 0, 3, DATEADD(minute, -239, GETDATE()), DATEADD(minute, -239, GETDATE())),
    (2002, DATEADD(minute, -180, GETDATE()), -23.3200, -46.2300, 1, 66, 4, DATEADD(minute, -179, GETDATE()), DATEADD(minute, -179, GETDATE())),
    (2002, DATEADD(minute, -120, GETDATE()), -23.3000, -46.2000, 1, 74, 5, DATEADD(minute, -119, GETDATE()), DATEADD(minute, -119, GETDATE())),
    (2002, DATEADD(minute, -60, GETDATE()), -23.2600, -46.0900, 1, 88, 1, DATEADD(minute, -59, GETDATE()), DATEADD(minute, -59, GETDATE())),
    (2002, DATEADD(minute, -10, GETDATE()), -23.2300, -46.0000, 1, 90, 3, DATEADD(minute, -9, GETDATE()), DATEADD(minute, -9, GETDATE()));

INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf, flEnvioImediato,
    flPermiteEncerrarViagem, flPermiteDistancia, flPermiteTempo) VALUES
    (16, 'SAÍDA DE ROTA', 1, NULL, 0, 1, 0), (900, 'DESVIO DE ROTA AUTOMÁTICO', 1, NULL, 0, 1, 0);
SET IDENTITY_INSERT NConf ON;
INSERT INTO NConf (cdNConf, cdTpNConf, cdOpIncl, cdmot, dtnconf, mmNConf, flSituacao) VALUES
    (301, 16, 1, 6, DATEADD(minute, -450, GETDATE()),
     'Veiculo fora da rota. Posicao: 15/12/2026 09:30:00 Lat: 23:27:00(S) Long: 046:31:12(O)', 0),
    (302, 900, 1, 6, DATEADD(minute, -280, GETDATE()),
     'Veiculo Retornando a rota. Posicao: 15/12/2026 12:20:00 Lat: 23:21:36(S) Long: 046:18:36(O)', 0);
SET IDENTITY_INSERT NConf OFF;
INSERT INTO MonitNConf (cdMonit, cdViag, cdNConf, flSituacao) VALUES
    (2002, 607, 301, 0), (2002, 607, 302, 0);

INSERT INTO areasombra (cdareasombra, cdemprastrea, dsareasombra, vllat, vllong, vlraio) VALUES
    (1, 211, 'SERRA DAS ARARAS', -22.7200, -43.8300, 12000),
    (2, 211, 'TÚNEL DE JACAREÍ', -23.3050, -45.9700, 6000);

INSERT INTO PONTOAPOIO (cdapoio, dsrazaosoc, dsfantasia, flsituacao, cdtipoapoio, cdcid, vllat,
    vllong, cdop, cdopincl, dtincl, flativo) VALUES
    (90, 'AUTO POSTO ARUJÁ LTDA', 'AUTO POSTO ARUJÁ', 3, 1, NULL, -23.2400, -46.0150, 1, 1,
     GETDATE(), 1),
    (91, 'RESTAURANTE DA DUTRA LTDA', 'RESTAURANTE DA DUTRA', 3, 2, NULL, -23.2200, -45.9800, 1,
     1, GETDATE(), 1);
INSERT INTO PontosApoioViagem (cdViag, cdApoio, dtIncl, CdOp, cdRota, vlSeq, cdTrecho) VALUES
    (607, 90, GETDATE(), 1, 1, 1, 1), (607, 91, GETDATE(), 1, 1, 2, 1);
INSERT INTO PONTOAPOIOCLIENTE (cdcli, cdapoio, flParada, flAtivo, cdOp, dtIncl) VALUES
    (102, 91, 1, 1, 1, GETDATE());

INSERT INTO ROTAPOLIGONO (CDROTA, VLSEQ, VLLATITUDE, VLLONGITUDE) VALUES
    (4, 1, -23.40, -46.60), (4, 2, -25.30, -49.10), (4, 3, -27.50, -48.50), (4, 4, -30.00, -51.10),
    (4, 5, -30.10, -50.90), (4, 6, -27.60, -48.30), (4, 7, -25.50, -49.00), (4, 8, -23.50, -46.40);
