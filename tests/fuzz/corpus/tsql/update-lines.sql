UPDATE MONITORACAO
SET flSituacao = 2, dtAlter = GETDATE()
WHERE cdMonit = :cdMonit