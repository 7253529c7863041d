#!/usr/bin/python3
# Reads a /metrics text with Prometheus' own parser (Debian's python3-prometheus-client) and
# prints one JSON line per sample: [family, type, sample name, labels, value]. A text the parser
# refuses ends it with a traceback and a non-zero status.
import json
import sys

from prometheus_client.parser import text_string_to_metric_families

with open(sys.argv[1], encoding="utf-8") as text:
    for family in text_string_to_metric_families(text.read()):
        for sample in family.samples:
            print(json.dumps([family.name, family.type, sample.name, sample.labels, sample.value]))
