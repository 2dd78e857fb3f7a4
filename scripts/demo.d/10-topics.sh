# Topic changes: create a topic, reconfigure it, add partitions, then delete it.
echo
echo "== Topics: create, update, repartition and delete"
run ov topic-create demo-orders --partitions 2 --replication-factor 2 --config "retention.ms=3600000;cleanup.policy=delete"
run ov topic-update demo-orders --config cleanup.policy=compact --config segment.ms=600000
run ov topic-update demo-orders --config retention.ms --default
run ov topic-partitions-set demo-orders --partitions 3 --replica-assignment 2=1:0
run ov topic demo-orders
printf 'y\n' | run ov topic-delete demo-orders
