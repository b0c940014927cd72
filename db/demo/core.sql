INSERT INTO PARAM (cdParam) VALUES (1);
INSERT INTO param_orb (dsEndServSmtp) VALUES ('localhost');
