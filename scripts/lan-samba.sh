#!/usr/bin/env bash
# Serves a simulated box's shared folders over SMB with a real Samba server, in the network
# namespace it is run in (ip netns exec BOX_NS scripts/lan-samba.sh ...). Everything Samba keeps
# lives under DIR; the server stops by itself after the time limit. Returns once the server
# answers on port 445 and prints its process id.
#
# The boxes check a share's password whatever user name the PC sends, the way old NAS firmware
# did: every name counts as one account, the password share's, and a wrong password falls back
# to the guest, who may open only the public folders.
set -euo pipefail

usage() {
    cat <<'EOF'
usage: scripts/lan-samba.sh --dir DIR --address ADDRESS [--share NAME]... [--password-share NAME]
                            [--nt1-only] [--time-limit SECONDS]

  --dir DIR               a new or empty folder for the configuration, state, logs and the shares
  --address ADDRESS       the box's address to serve on
  --share NAME            a public folder (no password); default PUBLIC
  --password-share NAME   a folder that needs the password read from TESSEL_SHARE_PASSWORD
                          (all such folders share that one password)
  --nt1-only              speak only SMB1 (NT1), as many boxes of that age do; default SMB2 and 3
  --time-limit SECONDS    the server stops after this long (default 300)

Each folder holds readme.txt with the text "NAME on ADDRESS". Needs root (port 445).
EOF
}

dir="" address="" public_shares=() password_shares=() nt1_only=false time_limit=300
while [ $# -gt 0 ]; do
    case $1 in
    --dir) dir=${2:?}; shift 2 ;;
    --address) address=${2:?}; shift 2 ;;
    --share) public_shares+=("${2:?}"); shift 2 ;;
    --password-share) password_shares+=("${2:?}"); shift 2 ;;
    --nt1-only) nt1_only=true; shift ;;
    --time-limit) time_limit=${2:?}; shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "lan-samba: unknown option: $1" >&2; usage >&2; exit 64 ;;
    esac
done
if [ -z "$dir" ] || [ -z "$address" ]; then
    usage >&2
    exit 64
fi
[ ${#public_shares[@]} -gt 0 ] || public_shares=(PUBLIC)
if [ ${#password_shares[@]} -gt 0 ] && [ -z "${TESSEL_SHARE_PASSWORD:-}" ]; then
    echo "lan-samba: --password-share needs the password in TESSEL_SHARE_PASSWORD" >&2
    exit 64
fi
for tool in smbd smbpasswd; do
    command -v "$tool" >/dev/null || { echo "lan-samba: '$tool' is missing (package samba)" >&2; exit 69; }
done

# The guest and the share account both act as nobody, so the folders must be open to it.
mkdir -p "$dir"/{private,lock,state,cache,pid,ncalrpc,log,shares}
chmod 755 "$dir" "$dir/shares"
account=nobody

share_section() { # NAME PUBLIC?
    local name=$1 public=$2
    mkdir -p "$dir/shares/$name"
    printf '%s on %s\n' "$name" "$address" >"$dir/shares/$name/readme.txt"
    chmod 777 "$dir/shares/$name"
    chmod 644 "$dir/shares/$name/readme.txt"
    printf '[%s]\n   path = %s\n   read only = no\n' "$name" "$dir/shares/$name"
    if $public; then
        printf '   guest ok = yes\n   force user = %s\n' "$account"
    else
        printf '   guest ok = no\n   valid users = %s\n' "$account"
    fi
}

if $nt1_only; then
    protocols="   server min protocol = NT1
   server max protocol = NT1"
else
    protocols="   server min protocol = SMB2_02"
fi

printf '!%s = *\n' "$account" >"$dir/users.map"
{
    cat <<EOF
[global]
   server role = standalone server
   workgroup = WORKGROUP
   interfaces = $address
   bind interfaces only = yes
   smb ports = 445
   disable netbios = yes
   private dir = $dir/private
   lock directory = $dir/lock
   state directory = $dir/state
   cache directory = $dir/cache
   pid directory = $dir/pid
   ncalrpc dir = $dir/ncalrpc
   log file = $dir/log/smbd.log
   log level = 1
   passdb backend = tdbsam:$dir/private/passdb.tdb
   username map = $dir/users.map
   map to guest = Bad Password
   guest account = $account
$protocols
   load printers = no
   printing = bsd
   printcap name = /dev/null
   disable spoolss = yes
EOF
    for share in "${public_shares[@]}"; do
        share_section "$share" true
    done
    for share in "${password_shares[@]}"; do
        share_section "$share" false
    done
} >"$dir/smb.conf"

if [ ${#password_shares[@]} -gt 0 ]; then
    # smbpasswd reads the password twice from its standard input; it never sees a command line.
    printf '%s\n%s\n' "$TESSEL_SHARE_PASSWORD" "$TESSEL_SHARE_PASSWORD" |
        smbpasswd -c "$dir/smb.conf" -s -a "$account" >"$dir/log/smbpasswd.log" 2>&1
fi

timeout -k 5 "$time_limit" smbd --foreground --no-process-group -s "$dir/smb.conf" \
    </dev/null >"$dir/log/smbd.stdout.log" 2>&1 &
pid=$!

for _ in $(seq 100); do
    if (exec 3<>"/dev/tcp/$address/445") 2>/dev/null; then
        echo "$pid"
        exit 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "lan-samba: smbd ended before it answered:" >&2
        cat "$dir/log/smbd.stdout.log" "$dir/log/smbd.log" >&2 2>/dev/null || true
        exit 70
    fi
    sleep 0.1
done
echo "lan-samba: smbd did not answer on $address:445 within 10 s" >&2
kill "$pid" 2>/dev/null || true
exit 70
