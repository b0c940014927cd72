-- What the supervisor notices and the route change of a trip read and write besides what the
-- hand-over to the supervisor and the route tables already hold.

-- Who read (cdOpLeitura) and who released (cdOpBaixa) a supervisor notice; dtAlter: the last
-- time an operator sent the monitoring again while the notice was still pending.
ALTER TABLE MONITHISTSUPER ADD cdOpLeitura INT NULL;
ALTER TABLE MONITHISTSUPER ADD cdOpBaixa INT NULL;
ALTER TABLE MONITHISTSUPER ADD dtAlter DATETIME NULL;

-- The road a stretch runs along, shown beside the stretches of a route.
ALTER TABLE TRECHO ADD DSRODOVIA VARCHAR(100) NULL;
