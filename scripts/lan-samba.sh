#!/usr/bin/env bash
# Serves a simulated box's shared folders over SMB with a real Samba server, in the network
# namespace it is run in (ip netns exec BOX_NS scripts/lan-samba.sh ...). Everything Samba keeps
# lives under DIR; the server stops by itself after the time limit. Returns once the server
# answers on port 445 and prints its process id.
#
# Called as "lan-samba.sh ADDRESS DISK_FOLDER" it follows a tessel-sim box instead (the sim's
# --on-share-change runs it so at start and after every change of the box's shares): it reads the
# box's shares from standard input, serves exactly those folders of the box's disk, and starts
# Samba the first time or makes it reload its configuration afterwards.
#
# The boxes check a share's password whatever user name the PC sends, the way old NAS firmware
# did: every name counts as one account, the password share's, and a wrong password falls back
# to the guest, who may open only the public folders. Samba checks the password when the session
# starts, before it knows which share the PC wants, so one account serves all password shares of
# a box: when they have different passwords, the first password share's (in the box's order)
# opens them all, and a warning says so.
set -euo pipefail

usage() {
    cat <<'EOF'
usage: scripts/lan-samba.sh --dir DIR --address ADDRESS [--share NAME]... [--password-share NAME]
                            [--nt1-only] [--time-limit SECONDS]
       scripts/lan-samba.sh ADDRESS DISK_FOLDER    (as tessel-sim's --on-share-change program)

  --dir DIR               a new or empty folder for the configuration, state, logs and the shares
  --address ADDRESS       the box's address to serve on
  --share NAME            a public folder (no password); default PUBLIC
  --password-share NAME   a folder that needs the password read from TESSEL_SHARE_PASSWORD
                          (all such folders share that one password)
  --nt1-only              speak only SMB1 (NT1), as many boxes of that age do; default SMB2 and 3
  --time-limit SECONDS    the server stops after this long (default 300)

Each folder holds readme.txt with the text "NAME on ADDRESS". Needs root (port 445).

Following a box, the standard input holds NAME, FOLDER and PASSWORD of each share, each ended by a
NUL byte; an empty PASSWORD makes a public share. Samba keeps its files in DISK_FOLDER.samba and
stops after TESSEL_SAMBA_TIME_LIMIT seconds (default 300).
EOF
}

# The guest and the share account both act as nobody, so the folders must be open to it.
account=nobody

need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "lan-samba: '$tool' is missing (package samba)" >&2; exit 69; }
    done
}

make_samba_dir() { # DIR
    mkdir -p "$1"/{private,lock,state,cache,pid,ncalrpc,log}
    chmod 755 "$1"
    printf '!%s = *\n' "$account" >"$1/users.map"
}

global_section() { # DIR ADDRESS NT1_ONLY
    local dir=$1 address=$2 protocols="   server min protocol = SMB2_02"
    if $3; then
        protocols="   server min protocol = NT1
   server max protocol = NT1"
    fi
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
}

folder_section() { # NAME PATH PUBLIC?
    printf '[%s]\n   path = %s\n   read only = no\n' "$1" "$2"
    if $3; then
        printf '   guest ok = yes\n   force user = %s\n' "$account"
    else
        printf '   guest ok = no\n   valid users = %s\n' "$account"
    fi
}

set_account_password() { # DIR PASSWORD
    # smbpasswd reads the password twice from its standard input; it never sees a command line.
    printf '%s\n%s\n' "$2" "$2" | smbpasswd -c "$1/smb.conf" -s -a "$account" >>"$1/log/smbpasswd.log" 2>&1
}

start_smbd() { # DIR ADDRESS SECONDS: prints the server's process id once it answers
    local dir=$1 address=$2 pid
    timeout -k 5 "$3" smbd --foreground --no-process-group -s "$dir/smb.conf" \
        </dev/null >"$dir/log/smbd.stdout.log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do
        if (exec 3<>"/dev/tcp/$address/445") 2>/dev/null; then
            echo "$pid"
            return 0
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "lan-samba: smbd ended before it answered:" >&2
            cat "$dir/log/smbd.stdout.log" "$dir/log/smbd.log" >&2 2>/dev/null || true
            return 70
        fi
        sleep 0.1
    done
    echo "lan-samba: smbd did not answer on $address:445 within 10 s" >&2
    kill "$pid" 2>/dev/null || true
    return 70
}

# Serves the shares of a tessel-sim box read from standard input (see the usage).
follow_box() { # ADDRESS DISK_FOLDER
    local address=$1 dir=$2.samba name path password first_password="" differ=false pid
    need_tools smbd smbpasswd smbcontrol
    make_samba_dir "$dir"
    local sections=$dir/shares.conf.new
    : >"$sections"
    while IFS= read -r -d '' name && IFS= read -r -d '' path && IFS= read -r -d '' password; do
        # The file server acts as nobody; the box's folders must be open to it.
        chmod 777 "$path"
        if [ -z "$password" ]; then
            folder_section "$name" "$path" true >>"$sections"
            continue
        fi
        folder_section "$name" "$path" false >>"$sections"
        if [ -z "$first_password" ]; then
            first_password=$password
        elif [ "$password" != "$first_password" ]; then
            differ=true
        fi
    done
    mv "$sections" "$dir/shares.conf"
    if [ ! -e "$dir/smb.conf" ]; then
        { global_section "$dir" "$address" false; printf '   include = %s\n' "$dir/shares.conf"; } >"$dir/smb.conf"
    fi
    if [ -n "$first_password" ]; then
        set_account_password "$dir" "$first_password"
        if $differ; then
            echo "lan-samba: $address: the password shares differ; the first one's password opens them all" >&2
        fi
    fi
    if [ -s "$dir/smbd.pid" ] && kill -0 "$(cat "$dir/smbd.pid")" 2>/dev/null; then
        smbcontrol -s "$dir/smb.conf" smbd reload-config
    else
        pid=$(start_smbd "$dir" "$address" "${TESSEL_SAMBA_TIME_LIMIT:-300}") || exit $?
        echo "$pid" >"$dir/smbd.pid"
    fi
}

if [ $# -eq 2 ] && [[ $1 != -* ]]; then
    follow_box "$1" "$2"
    exit 0
fi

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
need_tools smbd smbpasswd

make_samba_dir "$dir"
mkdir -p "$dir/shares"
chmod 755 "$dir/shares"

share_section() { # NAME PUBLIC?
    local name=$1 public=$2
    mkdir -p "$dir/shares/$name"
    printf '%s on %s\n' "$name" "$address" >"$dir/shares/$name/readme.txt"
    chmod 777 "$dir/shares/$name"
    chmod 644 "$dir/shares/$name/readme.txt"
    folder_section "$name" "$dir/shares/$name" "$public"
}

{
    global_section "$dir" "$address" "$nt1_only"
    for share in "${public_shares[@]}"; do
        share_section "$share" true
    done
    for share in "${password_shares[@]}"; do
        share_section "$share" false
    done
} >"$dir/smb.conf"

if [ ${#password_shares[@]} -gt 0 ]; then
    set_account_password "$dir" "$TESSEL_SHARE_PASSWORD"
fi

start_smbd "$dir" "$address" "$time_limit"
