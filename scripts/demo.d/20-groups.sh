# Consumer groups: a group that lags behind its topic, and an offset reset to a point in time,
# previewed (the default answer) and then executed.
echo
echo "== Consumer groups: lag, and a reset previewed, then executed"
run ov groups
run ov group demo-group-active
yesterday=$(date -u -d '1 day ago' +%Y-%m-%dT%H:%M:%SZ)
printf '\n' | run ov group-reset demo-group-idle --all-topics --mode datetime --value "$yesterday"
run ov group-reset demo-group-idle --all-topics --mode datetime --value "$yesterday" --execute
run ov group demo-group-idle
