# Cluster, broker and quota configuration: a broker's configuration before and after a change,
# and a quota for a client.
echo
echo "== Cluster, broker and quota configuration"
run ov cluster
run ov broker-config 1 --filter "num.*"
run ov broker-config 1 --config "num.io.threads=16"
run ov broker-config 1 --filter "num.*"
run ov entity-config --client demo-client --config "producer_byte_rate=1048576"
run ov entity-config --client demo-client
