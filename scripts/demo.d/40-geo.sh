# Geo-replication: the demo cluster issues an API key and is then added, with that key, as a
# destination of its own topics; one topic is replicated, paused and resumed.
echo
echo "== Geo-replication: add a destination, replicate a topic, pause and resume it"
run ov geo-cluster-apikey --name demo | tee "$work/apikey.txt"
read -r -a destination < <(grep '^--api-address ' "$work/apikey.txt")
run ov geo-cluster-add "${destination[@]}" --name demo-east --skip-ssl-validation
run ov geo-clusters
run ov geo-replicator-create --destination destination-1 --topics demo-topic-01 --prefix east.
run ov geo-replicator-pause --destination destination-1 --name demo-topic-01
run ov geo-cluster --destination destination-1
run ov geo-replicator-resume --destination destination-1 --name demo-topic-01
run ov geo-cluster --destination destination-1
