# Schema registry: add a schema from a file, list it, verify a new version, remove it.
echo
echo "== Schema registry"
cat >"$work/orders.avsc" <<'JSON'
{"type": "record", "name": "Order",
 "fields": [{"name": "id", "type": "long"}, {"name": "total", "type": "double"}]}
JSON
run ov schema-add --create --version 1 "$work/orders.avsc"
run ov schemas
run ov schemas orders
run ov schema-verify --version 2 "$work/orders.avsc"
echo '{"type": "record", "name": "Order"}' >"$work/broken.avsc"
run ov schema-verify --name orders --version 3 "$work/broken.avsc"
run ov schema-remove orders --force
