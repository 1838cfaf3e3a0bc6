simdisque-lab validate --disk hp97560 --from validate docs/traces/sample.validate
