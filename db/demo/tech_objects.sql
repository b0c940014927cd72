-- Interval changes: the demo's Autotrac, Jabur, AutoSat and Sascar units take them, Omnilink's
-- do not; the active monitorings report every 15 minutes; the trips' planned ends, one of them
-- in a risk area.

UPDATE EmpRastreamento SET flAlteraFreqPPM = 1 WHERE CdEmpRastrea IN (211, 17803, 38315, 164048);
UPDATE EmpRastreamento SET flAlteraFreqPPM = 0 WHERE CdEmpRastrea = 37206;

UPDATE MONITORACAO SET vlIntervMonit = 15 WHERE cdMonit IN (1001, 1002);

UPDATE VIAGEM SET dtPrevFim = DATEADD(HOUR, 8, dtPrevIni), flAreaRisco = 0 WHERE cdViag = 501;
UPDATE VIAGEM SET dtPrevFim = DATEADD(HOUR, 12, dtPrevIni), flAreaRisco = 1 WHERE cdViag = 502;
