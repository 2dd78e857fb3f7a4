# Access management (sourced by scripts/demo.sh): the private platform's access management
# services answer at the platform's own address, so the platform configuration points there
# for these steps. A service ID gets a policy on the cluster and on one topic, and an API key
# whose secret is shown once.
echo
echo "== Access management: a service ID for an application, with its policies and API key"
start iamapi --access-token demo-access-token --team demo-team
cp "$TARNIX_HOME/tarnix.json" "$work/tarnix.json.saved"
echo "{\"APIEndpoint\": \"$(address iamapi)\", \"cluster-name\": \"demo\"}" >"$TARNIX_HOME/tarnix.json"
run ov iam-service-id-create demo-app --description "The demo application" --role editor --topic demo-topic-01
run ov iam-service-ids
run ov iam-service-id demo-app
run ov iam-add-release-to-team --team demo-team
cp "$work/tarnix.json.saved" "$TARNIX_HOME/tarnix.json"
